// SPDX-License-Identifier: MIT
#include "units.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vellimor {

int twipsToPixels(int twips, double dpi)
{
    return int(std::lround(double(twips) * dpi / kTwipsPerInch));
}

QRect twipsToPixels(const TwipRect& rect, double dpi)
{
    const int left = twipsToPixels(rect.left, dpi);
    const int top = twipsToPixels(rect.top, dpi);
    const int right = twipsToPixels(rect.right(), dpi);
    const int bottom = twipsToPixels(rect.bottom(), dpi);
    return QRect(left, top, right - left, bottom - top);
}

QColor resolveColor(OleColor color, const QPalette& palette)
{
    if (!color.isSystem())
        return QColor(color.red(), color.green(), color.blue());
    switch (color.value & 0xFFu) {
    case 0x0F:  // button face
        return palette.color(QPalette::Button);
    case 0x12:  // button text
        return palette.color(QPalette::ButtonText);
    case 0x05:  // window
        return palette.color(QPalette::Base);
    case 0x08:  // window text
        return palette.color(QPalette::Text);
    default:
        return palette.color(QPalette::Window);
    }
}

namespace {

// The installed face that the descriptions' Ming face stands for, found once
// when the substitutes are installed; empty before that.
QString& installedMingFace()
{
    static QString face;
    return face;
}

// The pixel sizes for which the face a font resolves to carries bitmaps
// drawn for that size (the strikes of its embedded bitmap table); the Ming
// face has them for 11 to 16 pixels. The strikes belong to the face, not to
// the size asked for, so they are read once per face.
const std::vector<int>& bitmapStrikes(const QFont& font)
{
    static std::map<QString, std::vector<int>> known;
    const QString face = font.family();
    if (const auto found = known.find(face); found != known.end())
        return found->second;
    std::vector<int> strikes;
    const QByteArray table = QRawFont::fromFont(font).fontTable("EBLC");
    // A 8-byte header with the number of strikes, then 48 bytes for each,
    // its horizontal and vertical pixels per em at bytes 44 and 45.
    if (table.size() >= 8) {
        const auto* bytes = reinterpret_cast<const uchar*>(table.constData());
        const quint32 count = qFromBigEndian<quint32>(bytes + 4);
        for (quint32 i = 0; i < count && 8 + 48 * qsizetype(i + 1) <= table.size(); ++i) {
            const uchar* strike = bytes + 8 + 48 * i;
            if (strike[44] == strike[45])
                strikes.push_back(strike[44]);
        }
    }
    return known.emplace(face, std::move(strikes)).first->second;
}

}  // namespace

QFont toQFont(const Font& font)
{
    // The Ming face is asked for by the installed face's own name: asked for
    // by a name no installed face has, the toolkit would first search its
    // fallbacks for that name on every new font before it tried the
    // substitutes, and find the same face in the end.
    const bool ming = font.face == kMingFace && !installedMingFace().isEmpty();
    QFont result(ming ? installedMingFace() : toQString(font.face));
    result.setPointSizeF(font.points);
    result.setWeight(QFont::Weight(font.weight));
    result.setItalic(false);
    result.setUnderline(false);
    result.setStrikeOut(false);
    return result;
}

QFont userInterfaceFont()
{
    return toQFont(Font{kMingFace, 9, 400, kCharsetBig5});
}

bool hasBitmapStrike(const QFont& font, int pixels)
{
    const std::vector<int>& strikes = bitmapStrikes(font);
    return std::find(strikes.begin(), strikes.end(), pixels) != strikes.end();
}

int pixelSizeAt(const QFont& font, qreal logicalDpi)
{
    const qreal points = font.pointSizeF();
    if (points <= 0)
        return font.pixelSize();
    return int(std::lround(points * logicalDpi / 72));
}

namespace {

QFont drawnAtPixels(const QFont& font, qreal devicePixelRatio, int pixels)
{
    // At the small sizes of the long texts and answer buttons, smoothed
    // outlines of the Ming face run their strokes together into grey; the
    // face's own bitmaps for those sizes keep every stroke apart in the full
    // text colour. The toolkit draws them only for text it does not smooth,
    // and only unscaled: under a pixel ratio other than 1 it fills glyphs
    // from outlines, which unsmoothed come out jagged.
    QFont result(font);
    const bool bitmaps = devicePixelRatio == 1 && hasBitmapStrike(font, pixels);
    result.setStyleStrategy(bitmaps ? QFont::NoAntialias : QFont::PreferDefault);
    return result;
}

}  // namespace

QFont drawnFont(const QFont& font, qreal devicePixelRatio, qreal logicalDpi)
{
    // The size is worked out rather than asked of the font: asking loads
    // the font as it would be smoothed, a second font beside the unsmoothed
    // one that draws.
    return drawnAtPixels(font, devicePixelRatio, pixelSizeAt(font, logicalDpi));
}

qreal bitmapLinePitch(const QFont& font, qreal logicalDpi)
{
    const qreal points = font.pointSizeF();
    if (points <= 0)
        return 0;
    return hasBitmapStrike(font, pixelSizeAt(font, 96)) ? points * logicalDpi / 72 : 0;
}

void installFontSubstitutes()
{
    // Debian's Ming face for Traditional Chinese stands in for the face the
    // descriptions name; the toolkit falls back further if it is missing.
    const QString ming = toQString(kMingFace);
    QFont::insertSubstitutions(ming, {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK"),
                                      QStringLiteral("AR PL Mingti2L Big5"), QStringLiteral("Noto Serif CJK TC")});
    QString& installed = installedMingFace();
    installed.clear();
    // The installed families are read once and the faces looked up in
    // them by name; asking for each face by itself would have fontconfig
    // work out each name's aliases first.
    const QStringList families = QFontDatabase::families();
    for (const QString& face : QStringList{ming} + QFont::substitutes(ming)) {
        if (families.contains(face, Qt::CaseInsensitive)) {
            installed = face;
            return;
        }
    }
}

}  // namespace vellimor
