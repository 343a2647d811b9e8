// SPDX-License-Identifier: MIT
#include "labelwidget.h"

#include "units.h"

#include <QAccessibleWidget>

#include <iterator>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QPainter>

#include <cmath>
#include <map>

namespace vellimor {

LabelWidget::LabelWidget(const Label& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_caption(toQString(label.caption))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (label.font)
        setFont(toQFont(*label.font));
    // A screen reader takes a line break as "\n"; the caption keeps CR LF.
    setAccessibleName(hardLines(m_caption).join(u'\n'));
}

LabelWidget::~LabelWidget() = default;

QStringList LabelWidget::hardLines(const QString& caption)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            if (c == u'\r' && i + 1 < caption.size() && caption.at(i + 1) == u'\n')
                ++i;
            continue;
        }
        current.append(c);
    }
    lines.append(current);
    return lines;
}

namespace {

// A rating is a row of filled and empty dots ("●●○○○"); read out, the dots
// say nothing, so a rating is named by how many of them are filled, empty
// if the caption is no rating.
QString ratingCount(const QString& caption)
{
    if (caption.isEmpty())
        return {};
    int filled = 0;
    for (const QChar c : caption) {
        if (c == u'●')
            ++filled;
        else if (c != u'○')
            return {};
    }
    static const QString numbers[] = {QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("兩"),
                                      QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                      QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
                                      QStringLiteral("九"), QStringLiteral("十")};
    const qsizetype total = caption.size();
    if (total >= qsizetype(std::size(numbers)))
        return {};
    return numbers[total] + QStringLiteral("個圓點中的") + numbers[filled] + QStringLiteral("個");
}

// What a rating rates: the label that stands directly above it in its
// column, the nearest of those whose box spans the rating's middle; nullptr
// if none does.
const LabelWidget* titleAbove(const LabelWidget* rating)
{
    const TwipRect& own = rating->description().rect;
    const int middle = own.left + own.width / 2;
    const LabelWidget* title = nullptr;
    for (const QObject* child : rating->parentWidget()->children()) {
        const auto* other = qobject_cast<const LabelWidget*>(child);
        if (!other || other == rating)
            continue;
        const TwipRect& box = other->description().rect;
        if (box.top < own.top && box.left <= middle && middle < box.left + box.width
            && (!title || box.top > title->description().rect.top))
            title = other;
    }
    return title;
}

class LabelAccessibility : public QAccessibleWidget {
public:
    explicit LabelAccessibility(LabelWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
        , m_name(nameOf(label))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_name;
        return QAccessibleWidget::text(t);
    }

private:
    // A rating is named by its title and its count ("桃花運：五個圓點中的兩個"),
    // every other label by its caption.
    static QString nameOf(const LabelWidget* label)
    {
        const QString count = ratingCount(label->caption());
        if (count.isEmpty())
            return label->accessibleName();
        const LabelWidget* title = titleAbove(label);
        return title ? title->accessibleName().trimmed() + QStringLiteral("：") + count : count;
    }

    QString m_name;
};

}  // namespace

QAccessibleInterface* LabelWidget::accessibleInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(staticMetaObject.className()))
        return new LabelAccessibility(static_cast<LabelWidget*>(object));
    return nullptr;
}

void LabelWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_laidOut = false;
}

void LabelWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_laidOut = false;
}

namespace {

// From this size in device pixels on, the toolkit's raster engine keeps no
// glyph cache: it fills every glyph from its outline on each paint, and it
// does not embolden outlines for a face that has no bold of its own.
constexpr qreal kOutlineGlyphSize = 64;

// Under this size in device pixels a bold that widens strokes as much as
// large type needs runs neighbouring characters and strokes together.
constexpr qreal kSmallBoldSize = 20;

// The font's em in its own pixels at this logical resolution, unrounded.
qreal emPixels(const QFont& font, qreal logicalDpi)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() * logicalDpi / 72 : QFontInfo(font).pixelSize();
}

// True when the font asks for bold and the face that draws it has none, so
// that the bold is made up from the regular glyphs. Asked of the font
// database by the family's name, once per family, so that no bold font is
// loaded where only its regular glyphs are drawn; a family the database
// does not know by that name is asked of the font as it resolves.
bool synthesisesBold(const QFont& font)
{
    if (font.weight() < QFont::DemiBold)
        return false;
    static std::map<QString, bool> ownBold;
    const QString family = font.family();
    auto known = ownBold.find(family);
    if (known == ownBold.end()) {
        const QStringList styles = QFontDatabase::styles(family);
        if (styles.isEmpty()) {
            const QFontInfo info(font);
            return QFontDatabase::weight(info.family(), info.styleName()) < QFont::DemiBold;
        }
        bool bold = false;
        for (const QString& style : styles)
            bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
        known = ownBold.emplace(family, bold).first;
    }
    return !known->second;
}

}  // namespace

void LabelWidget::layOut()
{
    m_paragraphs.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_label.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
    // Laid out in the font as it will be drawn on this device, smoothed or
    // not, so that one set of glyphs serves both.
    const QFont font = drawnFont(this->font(), devicePixelRatioF(), logicalDpiY());
    m_drawnFont = font;
    m_bold = boldFor(font, devicePixelRatioF(), logicalDpiY());
    // A bold made up here draws the regular glyphs, whose advances the
    // made-up bold keeps: the text is laid out in the regular weight, so
    // that the regular font alone is loaded and shaped.
    const QFont shaped = layoutFont(font, m_bold);
    const int boxWidth = width();
    for (const QString& text : hardLines(m_caption)) {
        Paragraph paragraph{std::make_unique<QTextLayout>(text, shaped, this), 0};
        QTextLayout& layout = *paragraph.layout;
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(boxWidth);
        }
        layout.endLayout();
        m_paragraphs.push_back(std::move(paragraph));
    }

    // Lines follow one another at the line spacing of the label's text. An
    // empty line has no text to take it from (the toolkit would give it the
    // primary face's height, shorter than that of a fallback face that draws
    // the Chinese around it), so it takes the pitch of the label's text lines.
    //
    // Where the face's own bitmaps set the pitch, every line, empty or not,
    // stands that far below the one before, also where the outlines draw
    // the text and the toolkit would give it a line height of its own.
    const qreal bitmapPitch = bitmapLinePitch(font, logicalDpiY());
    qreal textPitch = bitmapPitch;
    for (const Paragraph& paragraph : m_paragraphs) {
        if (bitmapPitch > 0)
            break;
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            if (line.textLength() > 0)
                textPitch = std::max(textPitch, line.height());
        }
    }
    const int boxHeight = height();
    qreal y = 0;
    std::size_t shown = 0;
    // Paragraphs that would start below the box are never seen: they go.
    for (; shown < m_paragraphs.size() && y < boxHeight; ++shown) {
        Paragraph& paragraph = m_paragraphs[shown];
        paragraph.top = y;
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            QTextLine line = paragraph.layout->lineAt(i);
            line.setPosition(QPointF(0, y - paragraph.top));
            y += ((line.textLength() == 0 || bitmapPitch > 0) && textPitch > 0) ? textPitch : line.height();
        }
    }
    m_paragraphs.resize(shown);
    m_laidOut = true;
    m_laidOutRatio = devicePixelRatioF();
    const qreal devicePixels = emPixels(font, logicalDpiY()) * m_laidOutRatio;
    // Text this large, or drawn from outlines here, would be filled from
    // outlines on every paint; the label keeps its box painted in a cache
    // instead.
    m_keepsCache = devicePixels >= kOutlineGlyphSize || m_bold.way != Bold::Toolkit;
}

LabelWidget::Bold LabelWidget::boldFor(const QFont& drawn, qreal ratio, qreal logicalDpi)
{
    // Made-up bold, as measured against the regular weight (see
    // docs/small-type.md): where the face's bitmaps are drawn, the toolkit
    // widens each glyph one pixel to the right inside its advance and
    // closes the one-pixel gaps between characters; here they stay open.
    // Smoothed and under 20 device pixels, a pen of a 48th of the em gives
    // half again the regular ink without joining neighbours; from 20 pixels
    // a pen of a 24th gives about twice, as the toolkit's own bold does
    // unscaled below 64 pixels, but not under a pixel ratio, where its
    // bold fades to 1.5 times.
    if (!synthesisesBold(drawn))
        return {};
    const qreal em = emPixels(drawn, logicalDpi);
    const qreal devicePixels = em * ratio;
    if (drawn.styleStrategy() & QFont::NoAntialias)
        return {Bold::FromBitmaps, 0};
    if (devicePixels < kSmallBoldSize)
        return {Bold::FromOutlines, em / 48};
    if (ratio != 1 || devicePixels >= kOutlineGlyphSize)
        return {Bold::FromOutlines, em / 24};
    return {};
}


QFont LabelWidget::layoutFont(const QFont& drawn, Bold bold)
{
    if (bold.way == Bold::Toolkit)
        return drawn;
    QFont regular(drawn);
    regular.setWeight(QFont::Normal);
    return regular;
}

void LabelWidget::ensureLaidOut()
{
    if (!m_laidOut || m_laidOutRatio != devicePixelRatioF())
        layOut();
}

namespace {

// The same face at the same size in the regular weight, for bold made here.
QRawFont regularOf(const QRawFont& bold, const QFont& drawn)
{
    QFont regular(bold.familyName());
    regular.setPixelSize(qMax(1, int(std::lround(bold.pixelSize()))));
    regular.setWeight(QFont::Normal);
    regular.setStyleStrategy(drawn.styleStrategy());
    regular.setHintingPreference(drawn.hintingPreference());
    return QRawFont::fromFont(regular);
}

// Draws a laid-out paragraph from the regular weight's glyph outlines, each
// outline filled and widened on both sides by a pen `pen` pixels wide.
void drawEmboldened(QPainter& painter, const QTextLayout& layout, const QPointF& origin, const QColor& colour,
                    const QFont& drawn, qreal pen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = regularOf(run.rawFont(), drawn);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QPainterPath outlines;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath glyph = font.pathForGlyph(glyphs[i]);
            glyph.translate(positions[i]);
            outlines.addPath(glyph);
        }
        painter.fillPath(outlines, colour);
        painter.strokePath(outlines, QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.restore();
}

}  // namespace

QImage LabelWidget::boldFromBitmaps(const QTextLayout& layout, const QPointF& origin, const QColor& colour,
                                    const QFont& drawn, const QSize& box, QPoint* topLeft)
{
    // Only the paragraph's own rectangle, with room on the right for the
    // widening and the clear pixel beyond it.
    const QRect area = layout.boundingRect().translated(origin).toAlignedRect().adjusted(-1, 0, 2, 0)
        & QRect(QPoint(0, 0), box);
    *topLeft = area.topLeft();
    if (area.isEmpty())
        return {};
    QImage ink(area.size(), QImage::Format_Alpha8);
    ink.fill(0);
    {
        QPainter mask(&ink);
        mask.setPen(Qt::black);
        mask.translate(-area.topLeft());
        for (QGlyphRun run : layout.glyphRuns()) {
            run.setRawFont(regularOf(run.rawFont(), drawn));
            mask.drawGlyphRun(origin, run);
        }
    }
    const QImage bold = emboldenedBitmaps(ink);
    QImage coloured(area.size(), QImage::Format_ARGB32_Premultiplied);
    coloured.fill(Qt::transparent);
    const QRgb full = colour.rgba();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* from = bold.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(coloured.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (from[x] >= 128)
                to[x] = full;
    }
    return coloured;
}

void LabelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ensureLaidOut();
    if (!m_keepsCache) {
        paintBox(painter);
        return;
    }
    // Text this large is filled from outlines on every paint; the label
    // keeps its box painted in a cache instead.
    ensureCache();
    painter.drawPixmap(0, 0, m_cache);
}

void LabelWidget::ensureCache()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != ratio || m_cachePalette != palette().cacheKey()) {
        m_cache = QPixmap(pixels);
        m_cache.setDevicePixelRatio(ratio);
        QPainter cache(&m_cache);
        paintBox(cache);
        m_cachePalette = palette().cacheKey();
    }
}

void LabelWidget::prepare()
{
    ensureLaidOut();
    if (m_keepsCache)
        ensureCache();
}

void LabelWidget::paintBox(QPainter& painter)
{
    ensureLaidOut();
    const QPalette& pal = palette();
    painter.fillRect(rect(), resolveColor(m_label.backColor.value_or(kButtonFace), pal));
    const QColor text = resolveColor(m_label.foreColor.value_or(kButtonText), pal);
    painter.setPen(text);
    painter.setFont(m_drawnFont);
    // Nothing of the caption is drawn outside the box.
    painter.setClipRect(rect(), Qt::IntersectClip);
    for (const Paragraph& paragraph : m_paragraphs) {
        drawText(painter, *paragraph.layout, QPointF(0, paragraph.top), text, m_drawnFont, m_bold);
    }
}

QImage LabelWidget::emboldenedBitmaps(const QImage& ink)
{
    QImage bold = ink.copy();
    const int width = ink.width();
    for (int y = 0; y < ink.height(); ++y) {
        const uchar* in = ink.constScanLine(y);
        uchar* out = bold.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (in[x] < 128)
                continue;
            int end = x;
            while (end + 1 < width && in[end + 1] >= 128)
                ++end;
            if (end + 1 < width && (end + 2 >= width || in[end + 2] < 128))
                out[end + 1] = 255;
            x = end;
        }
    }
    return bold;
}


void LabelWidget::drawText(QPainter& painter, const QTextLayout& layout, const QPointF& origin, const QColor& colour,
                           const QFont& drawn, Bold bold)
{
    switch (bold.way) {
    case Bold::Toolkit:
        layout.draw(&painter, origin);
        break;
    case Bold::FromBitmaps: {
        // Drawn unscaled, clipped to the painter's device.
        const QSize box =
            painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize();
        QPoint topLeft;
        const QImage bold = boldFromBitmaps(layout, origin, colour, drawn, box, &topLeft);
        if (!bold.isNull())
            painter.drawImage(topLeft, bold);
        break;
    }
    case Bold::FromOutlines:
        drawEmboldened(painter, layout, origin, colour, drawn, bold.pen);
        break;
    }
}

}  // namespace vellimor
