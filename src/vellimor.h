// SPDX-License-Identifier: MIT
// The program as a whole: the home menu and the three amusements, composed
// into one catalogue. This is the only place that knows every subsystem;
// the screen layer below it is handed the catalogue at start-up.
#pragma once

#include "screens/catalogue.h"

#include <span>

namespace vellimor {

// The subsystems that make up the program, in building order.
std::span<const Subsystem> programSubsystems();

// The program's own catalogue, gathered from programSubsystems().
const Catalogue& programCatalogue();

}  // namespace vellimor
