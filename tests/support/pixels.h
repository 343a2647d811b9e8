// SPDX-License-Identifier: MIT
// Pixel scans of a grabbed client area: which pixels of a rectangle are
// ink (the text colour rather than the back colour), which are near a
// colour, how far they reach, and which colour a rectangle mostly shows.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

namespace vellimor::test {

// The pixels a scan counted and the smallest rectangle holding them all.
struct Ink {
    long count = 0;
    QRect bounds;  // null when nothing was counted

    bool empty() const { return count == 0; }
    // The edges of `bounds`, inclusive; -1 for all four when nothing was
    // counted.
    int left() const { return empty() ? -1 : bounds.left(); }
    int right() const { return empty() ? -1 : bounds.right(); }
    int top() const { return empty() ? -1 : bounds.top(); }
    int bottom() const { return empty() ? -1 : bounds.bottom(); }
    double centreX() const { return (left() + right()) / 2.0; }
};

// The pixels of `area` (clipped to the image), outside every rectangle of
// `skip`, whose colour `counts` accepts.
Ink scan(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& counts,
         const std::vector<QRect>& skip = {});

// Pixels closer to `text` than to `back` (squared distance in RGB): every
// pixel the text touches, its soft edges included.
Ink inkNearerText(const QImage& image, const QRect& area, QRgb text, QRgb back,
                  const std::vector<QRect>& skip = {});

// Pixels at least halfway along the line from `back` to `text`: the body
// of a glyph, not its soft edge.
Ink inkHalfwayToText(const QImage& image, const QRect& area, const QColor& back, const QColor& text);

// Pixels within `tolerance` of `colour` in each channel (0: exactly it).
Ink pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 0);

// The colour most pixels of `area` show (opaque).
QRgb commonestColour(const QImage& image, const QRect& area);

}  // namespace vellimor::test
