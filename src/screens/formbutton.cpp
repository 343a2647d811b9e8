#include "formbutton.h"

#include "units.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QPen>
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
    if (button.style == kStyleGraphical && button.backColor) {
        QPalette pal = palette();
        pal.setColor(QPalette::Button, resolveColor(*button.backColor, pal));
        setPalette(pal);
    }
}

void FormButton::paintEvent(QPaintEvent* event)
{
    if (m_button.style != kStyleGraphical || !m_button.backColor) {
        QPushButton::paintEvent(event);
        return;
    }
    // The toolkit's look shades and washes out a button's face colour; a
    // graphical-style face shows its own colour as it is, inside the
    // toolkit's edge, with the caption and focus mark drawn as usual.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QColor face = resolveColor(*m_button.backColor, palette());
    if (isDown())
        face = face.darker(112);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), face);
    if (hasFocus()) {
        // The toolkit marks focus on the edge it shades; on a flat face a
        // dotted frame inside the edge shows it.
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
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
