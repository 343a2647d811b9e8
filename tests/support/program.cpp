// SPDX-License-Identifier: MIT
#include "support/program.h"

#include "screens/homemenu.h"
#include "screens/units.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

// Drives the forms through simulated mouse and key input and reports what is on screen. Clicks,
// keys and focus queries first go through visible(), which insists on exactly one visible form,
// and input is followed by settle() so that the next query sees its effects. The remaining helpers
// grab and compare colours, test text for Big5 codes, check centring and log forms being shown or
// hidden.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vellimor::test {

void settle()
{
    // Handling one event can queue another, so a single pass might return before the follow-up
    // events are handled.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

Program::Program(const Catalogue& catalogue)
    : m_table(catalogue)
{
    m_table.show(kHomeMenu);
    settle();
}

QStringList Program::visibleForms() const
{
    QStringList names;
    for (FormWindow* window : m_table.instances()) {
        if (window->isVisible())
            names.append(window->objectName());
    }
    return names;
}

FormWindow* Program::visible() const
{
    FormWindow* found = nullptr;
    int count = 0;
    for (FormWindow* window : m_table.instances()) {
        if (window->isVisible()) {
            found = window;
            ++count;
        }
    }
    // A non-fatal failure: the test runs on, so callers must cope with the nullptr returned for no
    // form or for several.
    EXPECT_EQ(count, 1) << "forms on screen: " << visibleForms().join(u',').toStdString();
    return count == 1 ? found : nullptr;
}

QString Program::visibleName() const
{
    FormWindow* window = visible();
    return window ? window->objectName() : QString();
}

void Program::click(std::string_view control)
{
    FormWindow* window = visible();
    ASSERT_NE(window, nullptr);
    FormButton* button = window->button(control);
    ASSERT_NE(button, nullptr) << "no button " << std::string(control) << " on " << window->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    settle();
}

void Program::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    FormWindow* window = visible();
    ASSERT_NE(window, nullptr);
    // Sent to the window rather than to a widget, so Qt's own focus handling picks the receiver.
    QTest::keyClick(window->windowHandle(), key, modifiers);
    settle();
}

QString Program::focused() const
{
    FormWindow* window = visible();
    if (!window)
        return {};
    // Asks the window, not the application, so the answer does not depend on the window being
    // active.
    QWidget* focus = window->focusWidget();
    return focus ? focus->objectName() : QString();
}

void Program::clickPath(const QStringList& controls)
{
    for (const QString& control : controls) {
        const QByteArray name = control.toUtf8();
        click(std::string_view(name.constData(), std::size_t(name.size())));
        // A failed ASSERT in click() returns from click() alone; without this check the remaining
        // presses would land on the wrong form.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

QImage grabClient(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace vellimor::test

#include <iconv.h>

namespace vellimor::test {

QString notInBig5(std::string_view utf8)
{
    QString missing;
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    iconv_t cd = iconv_open("BIG5", "UTF-8");
    if (cd == iconv_t(-1))
        return QStringLiteral("(iconv has no BIG5)");
    // Goes by code point, so a character outside the basic plane is tested whole and not as two
    // surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r' || c == U'\n')
            continue;
        QByteArray in = QString::fromUcs4(&c, 1).toUtf8();
        char out[8];
        char* inPtr = in.data();
        std::size_t inLeft = std::size_t(in.size());
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        // Resets the converter, so a failed character leaves no state behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0)
            missing += QString::fromUcs4(&c, 1);
    }
    iconv_close(cd);
    return missing;
}

bool isBig5(std::string_view utf8)
{
    return notInBig5(utf8).isEmpty();
}

}  // namespace vellimor::test

#include <QScreen>

namespace vellimor::test {

bool centredOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QPoint offset = window->frameGeometry().center() - area.center();
    // QRect::center() rounds to whole pixels, so an odd difference in size can put the centres one
    // pixel apart.
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
}

ShowHideLog::ShowHideLog(const Program& program)
    : m_program(program)
{
    // A filter on the application object sees events before their receivers do. It reads m_program
    // at each show or hide, so the Program must outlive the log.
    QCoreApplication::instance()->installEventFilter(this);
}

ShowHideLog::~ShowHideLog()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

QStringList ShowHideLog::othersAt(const QString& event) const
{
    const qsizetype at = events.indexOf(event);
    return at < 0 ? QStringList() : othersOnScreen.at(at);
}

void ShowHideLog::clear()
{
    events.clear();
    othersOnScreen.clear();
}

bool ShowHideLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = dynamic_cast<FormWindow*>(watched);
    // Spontaneous events come from the window system, for example on minimising, and not from the
    // program's own show or hide calls.
    if (!window || event->spontaneous())
        return false;
    const QString name = window->objectName();
    events.append((event->type() == QEvent::Show ? QStringLiteral("show ") : QStringLiteral("hide ")) + name);
    QStringList others = m_program.visibleForms();
    // Drops the form itself, whether or not it already counts as visible at this moment. One entry
    // goes into each list per event, which keeps the indexes matched for othersAt().
    others.removeAll(name);
    othersOnScreen.append(others);
    return false;
}

}  // namespace vellimor::test
