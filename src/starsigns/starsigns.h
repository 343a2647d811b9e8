// SPDX-License-Identifier: MIT
// The starsigns subsystem's forms and Click routes.
#pragma once

#include "screens/model.h"

namespace vellimor::starsigns {

Subsystem subsystem();

}  // namespace vellimor::starsigns
