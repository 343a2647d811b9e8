// SPDX-License-Identifier: MIT
// The home menu Form00: the start-up form, with the entries into the three
// amusements and the end of the program.
#pragma once

#include "model.h"

namespace vellimor {

inline constexpr std::string_view kHomeMenu = "Form00";

// The home menu's form and the routes of its four buttons.
FormSet homeMenu();

}  // namespace vellimor
