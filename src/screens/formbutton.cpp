// SPDX-License-Identifier: MIT
#include "formbutton.h"

#include "units.h"

#include <QTextLayout>

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vellimor {

FormButton::FormButton(const CommandButton& button, QWidget* parent)
    : QPushButton(parent)
    , m_button(button)
{
    const QString caption = toQString(button.caption);
    // An ampersand would otherwise become an access key.
    setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    setAccessibleName(caption);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setDefault(false);
    if (button.font)
        setFont(toQFont(*button.font));
    if (button.style == ButtonStyle::Graphical && button.backColor) {
        QPalette pal = palette();
        pal.setColor(QPalette::Button, resolveColor(*button.backColor, pal));
        setPalette(pal);
    }
}

void FormButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    // The style draws its focus cues only for a window in keyboard-focus
    // mode, which the toolkit sets after a Tab in that window and clears on a
    // mouse press. Here every form is used from the keyboard: the focused
    // button shows the mark whatever moved the focus there.
    if (option->state & QStyle::State_HasFocus)
        option->state |= QStyle::State_KeyboardFocusChange;
}

void FormButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_caption.valid = false;
}

const FormButton::Caption& FormButton::caption()
{
    const qreal ratio = devicePixelRatioF();
    const int dpi = logicalDpiY();
    if (m_caption.valid && m_caption.ratio == ratio && m_caption.dpi == dpi)
        return m_caption;
    Caption& c = m_caption;
    c = Caption();
    c.valid = true;
    c.ratio = ratio;
    c.dpi = dpi;
    // The caption in the font as it is drawn on this device: the face's own
    // bitmaps where the toolkit draws them, smoothed outlines elsewhere.
    c.drawn = drawnFont(font(), ratio, dpi);
    // A bold the face lacks is made up as the labels make it, so that
    // neighbouring characters stay apart and bold looks alike at every
    // resolution.
    c.bold = LabelWidget::boldFor(c.drawn, ratio, dpi);
    if (c.bold.way != LabelWidget::Bold::Toolkit) {
        // On one line, laid out once.
        const QFont shaped = LabelWidget::layoutFont(c.drawn, c.bold);
        c.layout = std::make_unique<QTextLayout>(toQString(m_button.caption), shaped, this);
        c.layout->beginLayout();
        QTextLine line = c.layout->createLine();
        line.setLeadingIncluded(false);
        line.setLineWidth(1e6);
        c.layout->endLayout();
        c.width = line.naturalTextWidth();
        c.height = QFontMetrics(shaped, this).height();
    }
    return c;
}

void FormButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const Caption& drawing = caption();
    painter.setFont(drawing.drawn);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Where the bold is made here, the style draws the button without its
    // caption.
    const bool ownCaption = drawing.bold.way != LabelWidget::Bold::Toolkit;
    QStyleOptionButton styled = option;
    if (ownCaption)
        styled.text.clear();
    if (m_button.style != ButtonStyle::Graphical || !m_button.backColor) {
        painter.drawControl(QStyle::CE_PushButton, styled);
        if (ownCaption)
            drawCaption(painter, option);
        return;
    }
    // The toolkit's look shades and washes out a button's face colour; a
    // graphical-style face shows its own colour as it is, inside the
    // style's edge, which carries the style's focus mark as on every other
    // button; the caption is drawn as the style draws a push button's.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QColor face = resolveColor(*m_button.backColor, palette());
    if (isDown())
        face = face.darker(112);
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    painter.fillRect(rect().adjusted(edge, edge, -edge, -edge), face);
    QStyleOptionButton label = styled;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    if (ownCaption)
        drawCaption(painter, option);
}

void FormButton::drawCaption(QPainter& painter, const QStyleOptionButton& option)
{
    // On one line, centred in the button's contents as the style centres a
    // caption, and shifted as the style shifts it while held down.
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    Caption& c = m_caption;
    const QPointF exact(contents.left() + (contents.width() - c.width) / 2,
                        contents.top() + (contents.height() - c.height) / 2);
    const QPoint origin(qRound(exact.x()), qRound(exact.y()));
    const QColor colour = palette().color(QPalette::ButtonText);
    if (c.bold.way != LabelWidget::Bold::FromBitmaps) {
        LabelWidget::drawText(painter, *c.layout, origin, colour, c.drawn, c.bold);
        return;
    }
    // The bitmaps' bold is the same picture at every paint from the same
    // place in the same colour: it is made once and drawn again.
    const QSize box = painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize();
    if (c.picture.isNull() || c.pictureOrigin != origin || c.pictureColour != colour.rgba() || c.pictureBox != box) {
        c.picture = LabelWidget::boldFromBitmaps(*c.layout, origin, colour, c.drawn, box, &c.pictureAt);
        c.pictureOrigin = origin;
        c.pictureColour = colour.rgba();
        c.pictureBox = box;
    }
    if (!c.picture.isNull())
        painter.drawImage(c.pictureAt, c.picture);
}

bool FormButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Keys and clicks queued for a form that a route has since hidden
        // must neither press a button nor move the focus.
        if (!window()->isVisible()) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void FormButton::focusInEvent(QFocusEvent* event)
{
    // The focus mark runs round the button's edge, and a later neighbour
    // overlapping that edge would cover it: the focused button lies on top.
    // Every button is above every label, so this changes only the order
    // among buttons.
    raise();
    QPushButton::focusInEvent(event);
}

void FormButton::focusOutEvent(QFocusEvent* event)
{
    // Back to its place in the tab order, below the buttons that follow it,
    // so that an unfocused button always looks the same whichever button had
    // the focus before. The others are in tab order already: only the
    // focused one ever leaves it.
    FormButton* above = nullptr;
    for (QObject* child : parentWidget()->children()) {
        auto* sibling = qobject_cast<FormButton*>(child);
        if (sibling && sibling != this && sibling->m_button.tabIndex > m_button.tabIndex
            && (!above || sibling->m_button.tabIndex < above->m_button.tabIndex))
            above = sibling;
    }
    if (above)
        stackUnder(above);
    QPushButton::focusOutEvent(event);
}

void FormButton::keyPressEvent(QKeyEvent* event)
{
    // A plain push button outside a dialog ignores Enter; here Enter presses
    // the focused button, as Space does.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace vellimor
