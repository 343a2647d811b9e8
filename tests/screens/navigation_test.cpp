// SPDX-License-Identifier: MIT
// The form table and its navigation steps, worked through the real widgets.
#include "fixture.h"
#include "support/program.h"
#include "support/scenario.h"

#include "screens/homemenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>

using namespace vellimor;
using namespace vellimor::test;

namespace {

}  // namespace

TEST(StartUp, OnlyTheHomeMenuExistsCentredWithFocusOnItsFirstButton)
{
    Program program;
    ASSERT_EQ(program.table().instances().size(), 1u);
    EXPECT_EQ(program.visibleName(), "Form00");
    FormWindow* home = program.visible();
    EXPECT_EQ(home->windowTitle(), "首頁");
    EXPECT_EQ(home->size(), QSize(313, 209));
    EXPECT_TRUE(centredOnScreen(home));
    EXPECT_EQ(program.focused(), "Command0");
    EXPECT_TRUE(home->isActiveWindow());
}

TEST(Routes, HideThenShowHidesFirstAndShowThenHideShowsFirst)
{
    Program program(fixture::catalogue());
    ShowHideLog log(program);
    program.click("Command1");
    EXPECT_EQ(log.events, (QStringList{"hide Form00", "show FixB"}));
    EXPECT_EQ(program.visibleName(), "FixB");
    EXPECT_TRUE(program.visible()->isActiveWindow());

    program.click("Command1");  // back to Form00
    log.events.clear();
    program.click("Command2");
    EXPECT_EQ(log.events, (QStringList{"show FixC", "hide Form00"}));
    EXPECT_EQ(program.visibleName(), "FixC");
}

TEST(Routes, AButtonWithoutARouteDoesNothing)
{
    Program program(fixture::catalogue());
    program.click("Command4");
    EXPECT_EQ(program.visibleName(), "Form00");
    EXPECT_EQ(program.table().instances().size(), 1u);
    EXPECT_FALSE(program.table().hasEnded());
}

TEST(Routes, ReleasingTheMouseElsewherePressesNothing)
{
    Program program(fixture::catalogue());
    FormWindow* home = program.visible();
    FormButton* button = home->button("Command1");
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(program.focused(), "Command1");
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    settle();
    EXPECT_EQ(program.visibleName(), "Form00");
    EXPECT_FALSE(button->isDown());
}

TEST(Keyboard, TabCyclesButtonsInTabOrderAndWrapsBothWays)
{
    Program program(fixture::catalogue());
    // Tab indexes: Command1 1, Command2 2, Command3 3, Command5 4, Command4 5.
    const QStringList cycle{"Command1", "Command2", "Command3", "Command5", "Command4"};
    EXPECT_EQ(program.focused(), cycle.front());
    for (int step = 1; step <= cycle.size(); ++step) {
        program.key(Qt::Key_Tab);
        EXPECT_EQ(program.focused(), cycle[step % cycle.size()]) << "after Tab " << step;
    }
    for (int step = 1; step <= cycle.size(); ++step) {
        program.key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(program.focused(), cycle[(cycle.size() - step) % cycle.size()]) << "after Shift+Tab " << step;
    }
}

TEST(Keyboard, TabOnAFormWithOneButtonKeepsTheFocus)
{
    Program program(fixture::catalogue());
    program.click("Command1");
    ASSERT_EQ(program.visibleName(), "FixB");
    program.key(Qt::Key_Tab);
    EXPECT_EQ(program.focused(), "Command1");
    program.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(program.focused(), "Command1");
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    const char* expected;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyOnTheFirstButton : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyOnTheFirstButton, PressesItOrNothing)
{
    const KeyCase& c = GetParam();
    Program program(fixture::catalogue());
    ASSERT_EQ(program.focused(), "Command1");
    program.key(c.key);
    EXPECT_EQ(program.visibleName(), c.expected) << "key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(Keyboard, KeyOnTheFirstButton,
                         ::testing::Values(KeyCase{"Return", Qt::Key_Return, "FixB"},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, "FixB"},
                                           KeyCase{"Space", Qt::Key_Space, "FixB"},
                                           KeyCase{"EscDoesNothing", Qt::Key_Escape, "Form00"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(Keyboard, EnterPressesOnlyTheFocusedButton)
{
    // Enter on the second button in the cycle presses that one, not the first.
    Program program(fixture::catalogue());
    program.key(Qt::Key_Tab);
    program.key(Qt::Key_Return);
    EXPECT_EQ(program.visibleName(), "FixC");
}

TEST(Show, ASecondShowIsTheSameWindowWithItsPlaceSizeAndFocus)
{
    Program program(fixture::catalogue());
    FormWindow* home = program.visible();
    home->move(home->pos() + QPoint(37, -21));
    home->resize(home->size() + QSize(50, 30));
    settle();
    const QRect placed = home->geometry();
    program.key(Qt::Key_Tab);
    program.key(Qt::Key_Tab);
    program.key(Qt::Key_Tab);
    ASSERT_EQ(program.focused(), "Command5");
    program.key(Qt::Key_Return);  // to FixD
    ASSERT_EQ(program.visibleName(), "FixD");
    program.click("Command1");  // back home
    EXPECT_EQ(program.visible(), home);
    EXPECT_EQ(home->geometry(), placed);
    EXPECT_EQ(program.focused(), "Command5");
    EXPECT_EQ(program.table().instances().size(), 2u);
}

// A form hidden by one press lets its window go at the next; shown again,
// it is the same instance with a new window, in the place and at the size
// the user gave it, and with the focus on the button pressed last.
// A hidden form keeps its window while only a few forms have been hidden
// after it. The sign chooser, left for the whole personality test, has let
// its window go by the time the test is over; shown again, it is where the
// user put it, at the size the user gave it, with the focus it had.
TEST(Show, AFormThatLetItsWindowGoComesBackAsItWasLeft)
{
    Program program;
    program.click("Command1");  // 星座運勢
    FormWindow* form = program.visible();
    ASSERT_EQ(program.visibleName(), "Form66");
    form->move(form->pos() + QPoint(37, -21));
    form->resize(form->size() + QSize(50, 30));
    settle();
    const QRect placed = form->geometry();
    program.key(Qt::Key_Tab);
    ASSERT_EQ(program.focused(), "Command2");
    program.key(Qt::Key_Return);  // 金牛座; the chooser is hidden
    ASSERT_EQ(program.visibleName(), "form101");
    program.click("Command1");  // 回首頁
    program.click("Command0");  // 心理測驗
    // Answer A throughout, on past the remark forms, to a personality result.
    const auto atResult = [&] {
        const QString name = program.visibleName();
        return name.size() == 6 && name >= "Form57" && name <= "Form64";
    };
    EXPECT_NE(form->internalWinId(), 0u) << "the chooser let its window go with only two forms hidden after it";
    for (int presses = 0; presses < 20 && !atResult(); ++presses) {
        program.click(program.visibleName().startsWith("Form1") && program.visibleName().size() == 7 ? "Command4"
                                                                                                   : "Command1");
    }
    ASSERT_TRUE(atResult()) << program.visibleName().toStdString();
    EXPECT_EQ(form->internalWinId(), 0u) << "the hidden chooser still holds its window";
    program.click("Command2");  // 重新測驗
    ASSERT_EQ(program.visibleName(), "Form00");
    program.click("Command1");  // 星座運勢 again
    ASSERT_EQ(program.visible(), form);
    EXPECT_NE(form->internalWinId(), 0u);
    EXPECT_EQ(form->geometry(), placed);
    EXPECT_EQ(program.focused(), "Command2");
}

TEST(Show, AFormWithoutStartUpPositionOpensAtItsStoredPlace)
{
    Program program(fixture::catalogue());
    program.click("Command5");
    ASSERT_EQ(program.visibleName(), "FixD");
    // Client area's top-left at 1500, 900 twips: 100, 60 pixels at 96 dpi.
    EXPECT_EQ(program.visible()->geometry(), QRect(100, 60, 160, 60));
}

TEST(Painting, ResizingMovesNothingAndTheBackColourFillsTheRest)
{
    Program program(fixture::catalogue());
    program.click("Command1");
    FormWindow* red = program.visible();
    const QRect button = red->button("Command1")->geometry();
    red->resize(red->size() * 2);
    settle();
    EXPECT_EQ(red->button("Command1")->geometry(), button);
    const QImage image = grabClient(red);
    EXPECT_EQ(image.size(), red->size());
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, image.height() - 3)), QColor(255, 0, 0));
}

// Behaviour that ends the process runs in a child copy of the test program,
// inside the event loop as a user's presses would.
VELLIMOR_SCENARIO("end-route-with-hidden-forms", [] {
    Program program(fixture::catalogue());
    return runInEventLoop([&] {
        program.click("Command2");  // FixC shown, Form00 hidden
        program.click("Command1");  // Form00 again, FixC hidden
        program.click("Command3");  // end
    });
});
VELLIMOR_SCENARIO("close-the-only-form", [] {
    Program program;
    return runInEventLoop([&] { program.visible()->windowHandle()->close(); });
});
VELLIMOR_SCENARIO("close-the-visible-form-with-hidden-forms", [] {
    Program program(fixture::catalogue());
    return runInEventLoop([&] {
        program.click("Command1");  // FixB shown, Form00 hidden
        program.visible()->windowHandle()->close();
    });
});
VELLIMOR_SCENARIO("home-menu-leave", [] {
    Program program;
    return runInEventLoop([&] { program.click("Command2"); });  // 離開
});

class WayToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(WayToEnd, ExitsWithStatusZero)
{
    const char* name = GetParam();
    const ChildExit child = runScenario(name);
    EXPECT_FALSE(child.crashed) << name << ": " << child.output.toStdString();
    EXPECT_EQ(child.status, 0) << name << ": " << child.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(End, WayToEnd,
                         ::testing::Values("end-route-with-hidden-forms", "close-the-only-form",
                                           "close-the-visible-form-with-hidden-forms", "home-menu-leave"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param; *c; ++c) {
                                 if (*c == '-') {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
                                 upper = false;
                             }
                             return name;
                         });

TEST(End, AnEndRouteLeavesNoWindowOnScreen)
{
    Program program(fixture::catalogue());
    program.click("Command2");
    program.click("Command2");  // 結束 on FixC
    EXPECT_TRUE(program.table().hasEnded());
    EXPECT_TRUE(program.visibleForms().isEmpty());
}

// When the toolkit cannot start, the program says why in a line or two
// (the toolkit's own reason, and the xvfb-run hint only when no display
// could be reached) and exits with status 1.
struct ToolkitFailure {
    const char* name;
    const char* what;
    QStringList environment;
    const char* reason;  // what the output must name
    bool displayHint;
};

void PrintTo(const ToolkitFailure& c, std::ostream* out)
{
    *out << c.what;
}

class WhenTheToolkitCannotStart : public ::testing::TestWithParam<ToolkitFailure> {};

TEST_P(WhenTheToolkitCannotStart, TheProgramSaysWhyAndExitsWithOne)
{
    const ToolkitFailure& c = GetParam();
    const ChildExit child = runProgram(c.environment);
    EXPECT_FALSE(child.crashed) << c.what;
    EXPECT_EQ(child.status, 1) << c.what;
    QStringList lines = child.output.trimmed().split(u'\n');
    lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths:"); });
    EXPECT_GE(lines.size(), 1) << c.what << ": " << child.output.toStdString();
    EXPECT_LE(lines.size(), 2) << c.what << ": " << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(c.reason)) << c.what << ": " << child.output.toStdString();
    EXPECT_EQ(child.output.contains("xvfb-run"), c.displayHint) << c.what << ": " << child.output.toStdString();
}

// The toolkit's own standard options reach it: the program reads none of
// its own, and does not refuse a platform chosen on the command line.
INSTANTIATE_TEST_SUITE_P(
    StartUp, WhenTheToolkitCannotStart,
    ::testing::Values(ToolkitFailure{"NoDisplayAtAll", "no display at all",
                                     {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, "display", true},
                      ToolkitFailure{"ADisplayThatCannotBeReached", "a display that cannot be reached",
                                     {"QT_QPA_PLATFORM", "DISPLAY=:97", "WAYLAND_DISPLAY"}, ":97", true},
                      ToolkitFailure{"APlatformThatDoesNotExist", "a platform that does not exist",
                                     {"QT_QPA_PLATFORM=nosuchplatform"}, "nosuchplatform", false}),
    [](const ::testing::TestParamInfo<ToolkitFailure>& info) { return std::string(info.param.name); });

TEST(StartUp, TheToolkitsPlatformOptionWorksWithoutADisplay)
{
    const ChildExit child = runProgramWithArguments({"-platform", "offscreen"},
                                                    {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, 1500);
    EXPECT_TRUE(child.timedOut) << "the program should still be running: " << child.output.toStdString();
    EXPECT_FALSE(child.output.contains("vellimor: cannot")) << child.output.toStdString();
}

// A screen the program cannot place a window on gives one clear line and
// status 1, never a silent process or a crash.
class UnusableScaleFactor : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableScaleFactor, IsReportedAndExitsWithOne)
{
    const char* factor = GetParam();
    const ChildExit child = runProgram({"QT_QPA_PLATFORM=offscreen", QStringLiteral("QT_SCALE_FACTOR=%1").arg(factor)}, 5000);
    EXPECT_FALSE(child.crashed) << factor << ": " << child.output.toStdString();
    EXPECT_FALSE(child.timedOut) << factor;
    EXPECT_EQ(child.status, 1) << factor << ": " << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("vellimor: cannot show a window")) << factor << ": " << child.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(StartUp, UnusableScaleFactor, ::testing::Values("0", "-1", "nan"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string factor = info.param;
                             return factor == "0" ? std::string("Zero") : factor == "-1" ? std::string("MinusOne") : std::string("NotANumber");
                         });
