#include "support/program.h"

#include "screens/homemenu.h"
#include "screens/units.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vellimor::test {

void settle()
{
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
    QTest::keyClick(window->windowHandle(), key, modifiers);
    settle();
}

QString Program::focused() const
{
    FormWindow* window = visible();
    if (!window)
        return {};
    QWidget* focus = window->focusWidget();
    return focus ? focus->objectName() : QString();
}

void Program::clickPath(const QStringList& controls)
{
    for (const QString& control : controls) {
        const QByteArray name = control.toUtf8();
        click(std::string_view(name.constData(), std::size_t(name.size())));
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
