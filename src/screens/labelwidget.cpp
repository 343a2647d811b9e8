#include "labelwidget.h"

#include "units.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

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
    setAccessibleName(m_caption);
}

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

void LabelWidget::paintCaption(QPainter& painter, const QRect& box, const QString& caption, bool centred)
{
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const QFont font = painter.font();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    qreal y = 0;
    const QStringList lines = hardLines(caption);
    for (const QString& text : lines) {
        if (y >= box.height())
            break;
        QTextLayout layout(text, font, painter.device());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal paragraphTop = y;
        while (y < box.height()) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, y - paragraphTop));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(box.left(), box.top() + paragraphTop));
    }
    painter.restore();
}

namespace {

// Above this pixel size the toolkit's raster engine caches no glyphs.
constexpr int kLargestCachedGlyph = 64;

}  // namespace

void LabelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (QFontInfo(font()).pixelSize() <= kLargestCachedGlyph) {
        paintBox(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio
        || m_picturePalette != palette().cacheKey()) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(ratio);
        QPainter picture(&m_picture);
        paintBox(picture);
        m_picturePalette = palette().cacheKey();
    }
    painter.drawPixmap(0, 0, m_picture);
}

void LabelWidget::paintBox(QPainter& painter) const
{
    const QPalette& pal = palette();
    painter.fillRect(rect(), resolveColor(m_label.backColor.value_or(kButtonFace), pal));
    painter.setPen(resolveColor(m_label.foreColor.value_or(kButtonText), pal));
    painter.setFont(font());
    paintCaption(painter, rect(), m_caption, m_label.alignment == kAlignmentCentre);
}

}  // namespace vellimor
