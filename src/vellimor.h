// SPDX-License-Identifier: MIT
// The program as a whole: the home menu and the three amusements, composed
// into one catalogue. This is the only place that knows every subsystem;
// the screen layer below it is handed the catalogue at start-up.
#pragma once

#include "screens/catalogue.h"

#include <span>

namespace vellimor {

// The form sets that make up the program, in building order: the home menu,
// the personality test's questions and its results, the star signs and the
// zodiac.
std::span<const FormSet> programFormSets();

// The program's own catalogue, gathered from programFormSets().
const Catalogue& programCatalogue();

}  // namespace vellimor
