#include "formbutton.h"

#include "units.h"

#include <QKeyEvent>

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
