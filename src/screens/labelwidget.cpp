#include "labelwidget.h"

#include "units.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontInfo>
#include <QPainter>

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

QAccessibleInterface* LabelWidget::accessibleInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText,
                                     static_cast<LabelWidget*>(object)->caption());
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

void LabelWidget::layOut()
{
    m_paragraphs.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_label.alignment == kAlignmentCentre ? Qt::AlignHCenter : Qt::AlignLeft);
    const QFont font = this->font();
    const int boxWidth = width();
    const int boxHeight = height();
    qreal y = 0;
    for (const QString& text : hardLines(m_caption)) {
        if (y >= boxHeight)
            break;
        Paragraph paragraph{std::make_unique<QTextLayout>(text, font, this), y};
        QTextLayout& layout = *paragraph.layout;
        layout.setTextOption(option);
        layout.beginLayout();
        while (y < boxHeight) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(boxWidth);
            line.setPosition(QPointF(0, y - paragraph.top));
            y += line.height();
        }
        layout.endLayout();
        m_paragraphs.push_back(std::move(paragraph));
    }
    m_laidOut = true;
    m_laidOutRatio = devicePixelRatioF();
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

void LabelWidget::paintBox(QPainter& painter)
{
    if (!m_laidOut || m_laidOutRatio != devicePixelRatioF())
        layOut();
    const QPalette& pal = palette();
    painter.fillRect(rect(), resolveColor(m_label.backColor.value_or(kButtonFace), pal));
    painter.setPen(resolveColor(m_label.foreColor.value_or(kButtonText), pal));
    painter.setFont(font());
    // Nothing of the caption is drawn outside the box.
    painter.setClipRect(rect(), Qt::IntersectClip);
    for (const Paragraph& paragraph : m_paragraphs)
        paragraph.layout->draw(&painter, QPointF(0, paragraph.top));
}

}  // namespace vellimor
