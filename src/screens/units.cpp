// SPDX-License-Identifier: MIT
#include "units.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QtEndian>

#include <cmath>
#include <map>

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

// Whether the face a font resolves to carries bitmaps drawn for this pixel
// size (the strikes of its embedded bitmap table). The Ming face has them
// for 11 to 16 pixels. Looked up once per face and size.
bool hasDrawnBitmaps(const QFont& font, int pixels)
{
    static std::map<std::pair<QString, int>, bool> known;
    const auto key = std::make_pair(font.family(), pixels);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    QFont probe(font);
    probe.setPixelSize(pixels);
    const QByteArray table = QRawFont::fromFont(probe).fontTable("EBLC");
    // A 8-byte header with the number of strikes, then 48 bytes for each,
    // its horizontal and vertical pixels per em at bytes 44 and 45.
    bool drawn = false;
    if (table.size() >= 8) {
        const auto* bytes = reinterpret_cast<const uchar*>(table.constData());
        const quint32 strikes = qFromBigEndian<quint32>(bytes + 4);
        for (quint32 i = 0; i < strikes && 8 + 48 * qsizetype(i + 1) <= table.size(); ++i) {
            const uchar* strike = bytes + 8 + 48 * i;
            drawn = drawn || (strike[44] == pixels && strike[45] == pixels);
        }
    }
    known.emplace(key, drawn);
    return drawn;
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
    // At the small sizes of the long texts and answer buttons, smoothed
    // outlines of the Ming face run their strokes together into grey; the
    // face's own bitmaps for those sizes keep every stroke apart in the full
    // text colour. The toolkit draws them only for text it does not smooth.
    // Their advances and line heights are those of the outlines, so no line
    // breaks differently.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double pixels = font.points * screen->logicalDotsPerInchY() / 72 * screen->devicePixelRatio();
        if (hasDrawnBitmaps(result, int(std::lround(pixels))))
            result.setStyleStrategy(QFont::NoAntialias);
    }
    return result;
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
    for (const QString& face : QStringList{ming} + QFont::substitutes(ming)) {
        if (QFontDatabase::hasFamily(face)) {
            installed = face;
            return;
        }
    }
}

}  // namespace vellimor
