// The home menu Form00: the start-up form, with the entries into the three
// amusements and the end of the program.
#pragma once

#include "model.h"

namespace vellimor {

inline constexpr std::string_view kHomeMenu = "Form00";

// The home menu's form and its own route ("離開"). The routes of its three
// amusement buttons belong to the subsystems they lead into.
Subsystem homeMenu();

}  // namespace vellimor
