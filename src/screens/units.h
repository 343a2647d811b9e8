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

// The toolkit font for a described font. The Ming face is asked for by the
// name of the installed face that stands for it (found by
// installFontSubstitutes), any other face by its own name. Whether it is
// drawn smoothed is decided where it is drawn (drawnFont).
QFont toQFont(const Font& font);

// The default user-interface font, which every control takes that neither
// it nor its form describes: the Ming face at 9 points (12 pixels at 96
// dpi), regular. The forms' boxes are measured for it. Making it opens no
// font database; a missing face falls back as any described font does.
QFont userInterfaceFont();

// Whether the face a font resolves to carries its own bitmaps (an embedded
// bitmap strike) for this size in pixels. The strikes are read once per face.
bool hasBitmapStrike(const QFont& font, int pixels);

// The font's size in pixels as the toolkit gives it at this logical
// resolution (its point size scaled and rounded, or its own pixel size),
// found without loading the font.
int pixelSizeAt(const QFont& font, qreal logicalDpi);

// The font as text is drawn with it on a device of this pixel ratio and
// logical resolution: unsmoothed exactly where the toolkit then draws the
// face's own bitmaps (a pixel ratio of 1 and a strike at the font's pixel
// size), smoothed everywhere else. Advances and line heights are the same
// either way. Only the font that is drawn gets loaded.
QFont drawnFont(const QFont& font, qreal devicePixelRatio, qreal logicalDpi);

// The pitch of the lines of a label in this font, in its own pixels at
// this logical resolution, where the face's bitmaps set it: the face's
// bitmaps stand one em apart, and the boxes were measured for them, so
// where the face has a strike for the font's size at 96 dpi its lines stand
// one em apart at every resolution, drawn from bitmaps or not. Zero where
// the toolkit's line height serves.
qreal bitmapLinePitch(const QFont& font, qreal logicalDpi);

// The text of a description as the toolkit holds it.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Names Debian's Traditional Chinese Ming faces as the toolkit's substitutes
// for the descriptions' Ming face, and finds the installed face that stands
// for it: the face itself where it is installed, else the first substitute
// that is. Called once at start-up, before any control is built.
void installFontSubstitutes();

}  // namespace vellimor
