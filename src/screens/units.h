// SPDX-License-Identifier: MIT
// Conversions from the descriptions' units to the toolkit's: twips to
// pixels at the screen's logical resolution, OLE colours to QColor (system
// colours from the palette at paint time) and fonts to QFont.
#pragma once

#include "model.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

namespace vellimor {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length in twips at the given logical dots per inch.
int twipsToPixels(int twips, double dpi);

// A rectangle in twips as pixels. Both edges are converted, so that
// controls that meet or overlap in twips still meet or overlap in pixels.
QRect twipsToPixels(const TwipRect& rect, double dpi);

// A plain OLE colour as it is, a system colour as the palette has it now.
QColor resolveColor(OleColor color, const QPalette& palette);

// The toolkit font for a described font; the face resolves through the
// application's font substitutions (installFontSubstitutes).
QFont toQFont(const Font& font);

// The text of a description as the toolkit holds it.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Maps the descriptions' Ming face to the installed one, keeping size and
// weight. Called once before any window is built.
void installFontSubstitutes();

}  // namespace vellimor
