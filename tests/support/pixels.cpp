// SPDX-License-Identifier: MIT
#include "support/pixels.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace vellimor::test {
namespace {

// Counts the pixels of an image rectangle that pass a colour test, and finds the rectangle's
// commonest colour. The ink and near-colour functions differ just in the test they hand to scan,
// which does the clipping, skipping, counting and bounds for them. Nothing is kept between calls.
int distance2(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

}  // namespace

Ink scan(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& counts,
         const std::vector<QRect>& skip)
{
    Ink ink;
    // An area wholly outside the image gives an empty rectangle, so the loops don't run and the
    // count stays 0.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(skip.begin(), skip.end(), [&](const QRect& r) { return r.contains(p); }))
                continue;
            if (!counts(image.pixel(p)))
                continue;
            ++ink.count;
            // Uniting with the initial null rectangle yields just this pixel, so the first hit
            // needs no special case.
            ink.bounds |= QRect(p, QSize(1, 1));
        }
    }
    return ink;
}

Ink inkNearerText(const QImage& image, const QRect& area, QRgb text, QRgb back, const std::vector<QRect>& skip)
{
    return scan(
        image, area, [&](QRgb pixel) { return distance2(pixel, text) < distance2(pixel, back); }, skip);
}

Ink inkHalfwayToText(const QImage& image, const QRect& area, const QColor& back, const QColor& text)
{
    const double dr = text.red() - back.red();
    const double dg = text.green() - back.green();
    const double db = text.blue() - back.blue();
    const double full = dr * dr + dg * dg + db * db;
    return scan(image, area, [&](QRgb pixel) {
        // Projects the pixel onto the line from back to text. From black to white, full is 195075:
        // grey 128 gives 97920 and counts, grey 127 gives 97155 and does not.
        const double along = (qRed(pixel) - back.red()) * dr + (qGreen(pixel) - back.green()) * dg
            + (qBlue(pixel) - back.blue()) * db;
        return along > 0.5 * full;
    });
}

Ink pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    return scan(image, area, [&](QRgb pixel) {
        return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
            && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
    });
}

QRgb commonestColour(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (const auto& [colour, n] : counts) {
        // The map runs in ascending colour value and the comparison is strict, so a tie goes to
        // the lowest value.
        if (n > most) {
            best = colour;
            most = n;
        }
    }
    return best;
}

}  // namespace vellimor::test
