// SPDX-License-Identifier: MIT
// The zodiac subsystem's forms and Click routes.
#pragma once

#include "screens/model.h"

namespace vellimor::zodiac {

Subsystem subsystem();

}  // namespace vellimor::zodiac
