// SPDX-License-Identifier: MIT
// The bold comparison of vellimor-smalltype, and the ways of making bold
// from the regular weight's bitmaps that it compares with the program's.
#pragma once

#include <QImage>
#include <QString>

namespace smallbold {

// Each takes the regular weight's ink as an alpha mask (ink where alpha is
// at least 128) and returns the bold one; the program's own way,
// LabelWidget::emboldenedBitmaps, widens every run of ink one pixel to the
// right where the pixel beyond stays clear on the same row.
// As the program's, keeping clear also the pixels beyond on the rows above and
// below, and never filling a one-pixel gap between two strokes above and
// below.
QImage widenKeepingGaps(const QImage& ink);
// As widenKeepingGaps, and a run that cannot grow to the right grows one
// pixel to the left where that keeps its gaps.
QImage widenRightOrLeft(const QImage& ink);

}  // namespace smallbold

// Prints the comparison and writes its crops to `directory`.
int compareBold(const QString& directory);
