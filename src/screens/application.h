// Start-up and end of the program: the check for a display, the toolkit's
// application object with the program icon and font substitutes, the home
// menu shown centred, and the event loop.
#pragma once

class QApplication;

namespace vellimor {

// What every program of the project (vellimor, vellimor-inspect, the tests)
// sets up once the application object exists: icon and font substitutes.
void setUpApplication(QApplication& app);

// The program: returns its exit status.
int runProgram(int argc, char** argv);

}  // namespace vellimor
