// SPDX-License-Identifier: MIT
#include "vellimor.h"
#include "screens/application.h"

// Runs the program on its catalogue; runProgram's result becomes the exit status.
int main(int argc, char** argv)
{
    return vellimor::runProgram(argc, argv, vellimor::programCatalogue());
}
