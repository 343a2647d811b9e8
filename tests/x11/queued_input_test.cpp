// SPDX-License-Identifier: MIT
// Input that waits in the queue while a route runs: keys and clicks typed
// while the program is busy (here: stopped with SIGSTOP, which makes "busy"
// exact) all reach it at once when it goes on. Only what was meant for the
// form on screen may count: the first press runs its route, and everything
// queued behind it for the form that route hid is dropped, its focus moves
// included. A hidden form's window that another client maps is hidden again
// and takes no input.
#include "realx.h"

#include <ostream>
#include <utility>

namespace vellimor::x11 {
namespace {

using Step = std::pair<Key, std::string>;

constexpr Millis kTypingDelay = 60ms;

struct QueuedKeys {
    const char* name;
    std::vector<Key> before;  // pressed one by one on the home menu first
    std::vector<Key> queued;  // typed while the program is stopped
    const char* expected;     // the form the first queued press leads to
    const char* neverBuilt;   // a form the later presses would have opened
};

void PrintTo(const QueuedKeys& row, std::ostream* out)
{
    *out << row.name;
}

class QueuedKeysTest : public RealXTest, public ::testing::WithParamInterface<QueuedKeys> {};

TEST_P(QueuedKeysTest, OnlyTheFirstPressCounts)
{
    const QueuedKeys& row = GetParam();
    for (const Key& key : row.before)
        ASSERT_TRUE(press(key, "Form00"));
    typeWhileStopped(row.queued, kTypingDelay);
    EXPECT_TRUE(onlyVisible(row.expected));
    EXPECT_FALSE(desktop().form(row.neverBuilt)) << row.neverBuilt << " was opened by a press on a hidden form\n"
                                                 << state();
}

INSTANTIATE_TEST_SUITE_P(
    HomeMenu, QueuedKeysTest,
    ::testing::Values(
        // 心理測驗, then Tab Tab to 生肖分析 and Return on the hidden menu.
        QueuedKeys{"TestThenAnimals", {}, {"Return", "Tab", "Tab", "Return"}, "Form0", "Form65"},
        // 心理測驗, then Tab to 離開 and Return: the hidden menu's end route.
        QueuedKeys{"TestThenLeave", {}, {"Return", "Tab", "Return"}, "Form0", "Form66"},
        // The same with Space, which presses as Return does.
        QueuedKeys{"TestThenLeaveBySpace", {}, {"space", "Tab", "space"}, "Form0", "Form66"},
        // 生肖分析, then Tab to 星座運勢 and Return.
        QueuedKeys{"AnimalsThenSigns", {"Tab", "Tab"}, {"Return", "Tab", "Return"}, "Form65", "Form66"},
        // 星座運勢, then Tab round to 心理測驗 and Return.
        QueuedKeys{"SignsThenTest", {"Tab", "Tab", "Tab"}, {"Return", "Tab", "Return"}, "Form66", "Form0"}),
    [](const ::testing::TestParamInfo<QueuedKeys>& info) { return std::string(info.param.name); });

// The variant that ends the program today: the hidden menu's 離開.
TEST_F(RealXTest, QueuedLeaveOnTheHiddenHomeMenuDoesNotEndTheProgram)
{
    typeWhileStopped({"Return", "Tab", "Return"}, kTypingDelay);
    ASSERT_TRUE(quietAndRunning());
    EXPECT_TRUE(onlyVisible("Form0"));
}

struct QueuedClicks {
    const char* name;
    Point first;   // on the home menu's client area
    Point second;  // where another of its buttons was
    const char* expected;
};

void PrintTo(const QueuedClicks& row, std::ostream* out)
{
    *out << row.name;
}

class QueuedClicksTest : public RealXTest, public ::testing::WithParamInterface<QueuedClicks> {};

TEST_P(QueuedClicksTest, OnlyTheFirstClickCounts)
{
    const QueuedClicks& row = GetParam();
    const Point first = on("Form00", row.first);
    const Point second = on("Form00", row.second);
    program().stop();
    desktop().click(first);
    sleepFor(kTypingDelay);
    desktop().click(second);
    sleepFor(kTypingDelay);
    program().resume();
    ASSERT_TRUE(quietAndRunning());
    EXPECT_TRUE(onlyVisible(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    HomeMenu, QueuedClicksTest,
    ::testing::Values(QueuedClicks{"TestThenSigns", home::psychologyTest, home::starSigns, "Form0"},
                      QueuedClicks{"TestThenLeave", home::psychologyTest, home::leave, "Form0"},
                      QueuedClicks{"AnimalsThenLeave", home::animals, home::leave, "Form65"}),
    [](const ::testing::TestParamInfo<QueuedClicks>& info) { return std::string(info.param.name); });

// Keys queued for the hidden home menu do not move its focus: back home,
// Return presses the button that had the focus when the menu was left.
TEST_F(RealXTest, QueuedTabsLeaveTheHiddenHomeMenusFocusAlone)
{
    ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Tab", "Form00"));  // 生肖分析
    typeWhileStopped({"Return", "Tab"}, kTypingDelay);
    ASSERT_TRUE(shows("Form65"));
    ASSERT_TRUE(press("Return", "form77"));  // 鼠
    ASSERT_TRUE(press("Return", "Form00"));  // 回首頁
    EXPECT_TRUE(press("Return", "Form65")) << "the focus is no longer on 生肖分析";
}

// The same after the queued keys of the first scenario, the long way home:
// the personality test answered B throughout, then 重新測驗.
TEST_F(RealXTest, HomeMenuComesBackWithItsFocusAfterQueuedKeys)
{
    typeWhileStopped({"Return", "Tab", "Tab", "Return"}, kTypingDelay);
    ASSERT_TRUE(shows("Form0"));
    const std::vector<Step> walk{{"Return", "Form2"},  {"Return", "Form6"},  {"Return", "Form10"},
                                 {"Return", "Form14"}, {"Return", "Form18"}, {"Return", "Form22"},
                                 {"Return", "Form26"}, {"Return", "Form30"}, {"Return", "Form34"},
                                 {"Return", "Form58"}, {"Return", "Form00"}};
    for (const auto& [key, form] : walk)
        ASSERT_TRUE(press(key, form));
    EXPECT_TRUE(press("Return", "Form0")) << "the focus is no longer on 心理測驗";
}

// Another client maps the hidden home menu's window and clicks 星座運勢 on
// it. The program hides the window again and runs no route.
TEST_F(RealXTest, HiddenFormMappedByAnotherClientIsHiddenAgainAndIgnored)
{
    // Move the menu aside first, so that it does not come back under the
    // question form, which opens in the middle of the screen.
    desktop().dragTitleBar(window("Form00"), -330, -200);
    ASSERT_TRUE(shows("Form00"));
    ASSERT_TRUE(press("Return", "Form0"));
    const WindowId menu = window("Form00").window;

    program().stop();
    desktop().map(menu);
    bool onScreen = false;
    for (int i = 0; i < 200 && !onScreen; ++i) {
        const std::optional<FormWindow> form = desktop().form("Form00");
        onScreen = form && form->viewable;
        if (!onScreen)
            sleepFor(10ms);
    }
    ASSERT_TRUE(onScreen) << "the window manager did not map the hidden menu\n" << state();
    desktop().click(on("Form00", home::starSigns));
    sleepFor(kTypingDelay);
    program().resume();

    ASSERT_TRUE(quietAndRunning());
    EXPECT_TRUE(onlyVisible("Form0"));
    EXPECT_FALSE(desktop().form("Form66")) << "a click on the hidden menu opened the sign chooser\n" << state();
}

}  // namespace
}  // namespace vellimor::x11
