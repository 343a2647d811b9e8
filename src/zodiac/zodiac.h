// SPDX-License-Identifier: MIT
// The zodiac-animal forecasts: the animal chooser Form65 and the twelve
// animal pages form77 to form88, with the Click routes of their buttons.
#pragma once

#include "screens/model.h"

namespace vellimor::zodiac {

FormSet formSet();

}  // namespace vellimor::zodiac
