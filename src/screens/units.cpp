#include "units.h"

#include <cmath>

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

QFont toQFont(const Font& font)
{
    QFont result(toQString(font.face));
    result.setPointSizeF(font.points);
    result.setWeight(QFont::Weight(font.weight));
    result.setItalic(false);
    result.setUnderline(false);
    result.setStrikeOut(false);
    return result;
}

void installFontSubstitutes()
{
    // Debian's Ming face for Traditional Chinese stands in for the face the
    // descriptions name; the toolkit falls back further if it is missing.
    const QString ming = toQString(kMingFace);
    QFont::insertSubstitutions(ming, {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK"),
                                      QStringLiteral("AR PL Mingti2L Big5"), QStringLiteral("Noto Serif CJK TC")});
}

}  // namespace vellimor
