// SPDX-License-Identifier: MIT
// The star-sign forecasts: the sign chooser Form66 and the twelve sign pages
// form100 to form111, with the Click routes of their buttons.
#pragma once

#include "screens/model.h"

namespace vellimor::starsigns {

FormSet formSet();

}  // namespace vellimor::starsigns
