// SPDX-License-Identifier: MIT
// Start-up and end of the program: the toolkit's application object with
// the program icon and font substitutes, a check that there is a screen to
// place windows on, the home menu shown centred, and the event loop.
#pragma once

class QApplication;

namespace vellimor {

class Catalogue;

// What every program of the project (vellimor, vellimor-inspect, the tests)
// sets up once the application object exists: the compiled-in assets, the
// application's names and icon, the font substitutes and the default
// user-interface font, and what screen readers are told of forms and labels.
void setUpApplication(QApplication& app);

// The program: starts the toolkit (which takes its own standard options,
// such as -platform and -display, from the command line), shows the home
// menu of `catalogue` and runs until the program ends. Returns its exit
// status.
int runProgram(int argc, char** argv, const Catalogue& catalogue);

}  // namespace vellimor
