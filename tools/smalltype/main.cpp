// SPDX-License-Identifier: MIT
// vellimor-smalltype: how the Ming face's made-up bold reads at the sizes
// and resolutions the forms are drawn at.
//
//   vellimor-smalltype DIR
//
// prints a markdown table comparing the ways of making bold and writes
// enlarged crops of each to DIR (see bold.cpp). The platform is the one the
// environment selects; run it with QT_QPA_PLATFORM=offscreen.
#include "bold.h"

#include "screens/application.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: vellimor-smalltype DIR\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    vellimor::setUpApplication(app);
    return compareBold(QString::fromLocal8Bit(argv[1]));
}
