// SPDX-License-Identifier: MIT
// Input and close requests that reach a form that is not on screen: keys
// and clicks queued for a form before a route hid it, and a close request
// sent to a hidden form's window from outside.
#include "fixture.h"
#include "support/program.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// Posts a key press and release to a widget, as the window system queues
// them: they are delivered only when the event loop next runs.
void queueKey(QWidget* widget, Qt::Key key)
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void queueClick(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

}  // namespace

// Return on 心理測驗, then keys for the home menu queued behind it: the
// first press leads to Form0, and the rest, meant for a form that is now
// hidden, neither press a button nor move its focus.
TEST(HiddenForms, KeysQueuedForAFormARouteHidHaveNoEffect)
{
    struct Case {
        const char* what;
        std::vector<Qt::Key> after;  // keys queued behind the first Return
    };
    const Case cases[] = {
        {"Tab Tab Return: 生肖分析", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}},
        {"Tab Return: 離開", {Qt::Key_Tab, Qt::Key_Return}},
        {"Tab Space: 離開", {Qt::Key_Tab, Qt::Key_Space}},
        {"Tab Tab Tab: focus moves only", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        FormWindow* home = program.visible();
        ASSERT_NE(home, nullptr);
        QWidget* first = home->focusWidget();
        queueKey(first, Qt::Key_Return);
        for (Qt::Key key : c.after)
            queueKey(first, key);
        settle();
        EXPECT_FALSE(program.table().hasEnded());
        EXPECT_EQ(program.visibleForms(), QStringList{"Form0"});
        EXPECT_EQ(home->focusWidget() ? home->focusWidget()->objectName() : QString(), "Command0");
    }
}

TEST(HiddenForms, ClicksQueuedForAFormARouteHidHaveNoEffect)
{
    for (const char* second : {"Command1", "Command2", "Command3"}) {
        SCOPED_TRACE(second);
        Program program;
        FormWindow* home = program.visible();
        ASSERT_NE(home, nullptr);
        queueClick(home->button("Command0"));
        queueClick(home->button(second));
        settle();
        EXPECT_FALSE(program.table().hasEnded());
        EXPECT_EQ(program.visibleForms(), QStringList{"Form0"});
    }
}

// A press that reaches a hidden form's button by any other way (a screen
// reader's press action calls the button directly) runs no route.
TEST(HiddenForms, APressOnAHiddenFormsButtonRunsNoRoute)
{
    Program program(fixture::catalogue());
    FormWindow* home = program.visible();
    program.click("Command1");  // to FixB
    ASSERT_EQ(program.visibleName(), "FixB");
    for (const char* button : {"Command1", "Command2", "Command3", "Command5"}) {
        home->button(button)->click();
        settle();
        EXPECT_EQ(program.visibleForms(), QStringList{"FixB"}) << button;
        EXPECT_FALSE(program.table().hasEnded()) << button;
    }
}

// A close request to a hidden form closes it: the form is absent, and the
// next route that names it builds it anew as a first show.
TEST(HiddenForms, AClosedHiddenFormComesBackAsAFirstShow)
{
    Program program(fixture::catalogue());
    FormWindow* home = program.visible();
    ASSERT_NE(home, nullptr);
    home->move(home->pos() + QPoint(40, 30));
    program.key(Qt::Key_Tab);  // focus on 往丙
    program.click("Command1");  // to FixB, Form00 hidden
    ASSERT_EQ(program.visibleName(), "FixB");
    ASSERT_TRUE(home->close());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(program.table().find("Form00"), nullptr);
    EXPECT_FALSE(program.table().hasEnded());
    EXPECT_EQ(program.visibleForms(), QStringList{"FixB"});

    program.click("Command1");  // 回甲
    ASSERT_EQ(program.visibleName(), "Form00");
    EXPECT_TRUE(centredOnScreen(program.visible()));
    EXPECT_EQ(program.focused(), "Command1");
}

// A hidden form whose native window went away (as when something else put
// it on screen and it was taken off again) comes back from the next route
// as it was: in its place, at its size, with the focus it had.
TEST(HiddenForms, AFormWhoseWindowWentAwayComesBackAsItWas)
{
    Program program(fixture::catalogue());
    FormWindow* home = program.visible();
    ASSERT_NE(home, nullptr);
    home->setGeometry(QRect(home->geometry().topLeft() + QPoint(37, 21), home->size() + QSize(10, 5)));
    settle();
    const QRect place = home->geometry();
    for (int i = 0; i < 3; ++i)
        program.key(Qt::Key_Tab);  // to the second 往乙, the fourth in the tab order
    ASSERT_EQ(program.focused(), "Command5");
    program.key(Qt::Key_Return);  // to FixD
    ASSERT_EQ(program.visibleName(), "FixD");
    ASSERT_NE(home->windowHandle(), nullptr);
    home->windowHandle()->destroy();
    settle();
    program.click("Command1");  // 回甲
    ASSERT_EQ(program.visibleName(), "Form00");
    EXPECT_EQ(program.visible(), home);
    EXPECT_EQ(home->geometry(), place);
    EXPECT_EQ(program.focused(), "Command5");
}
