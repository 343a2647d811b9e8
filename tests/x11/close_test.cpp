// SPDX-License-Identifier: MIT
// Close requests from outside (a window manager's close box, a taskbar, any
// client sending WM_DELETE_WINDOW). A hidden form that is closed is gone: a
// later route builds it anew and shows it as a first show, centred with the
// focus on its first button. When no form would be left on screen, the
// program ends, with status 0.
#include "realx.h"

#include <optional>
#include <ostream>
#include <utility>

namespace vellimor::x11 {
namespace {

using Step = std::pair<Key, std::string>;

TEST_F(RealXTest, ClosedHiddenHomeMenuComesBackAsAFirstShow)
{
    // Give the menu a place and a focus that a re-show would keep.
    desktop().dragTitleBar(window("Form00"), -330, -200);
    ASSERT_TRUE(shows("Form00"));
    ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Tab", "Form00"));     // 生肖分析
    ASSERT_TRUE(press("Return", "Form65"));  // the menu is hidden now

    desktop().requestClose(window("Form00").window);
    ASSERT_TRUE(quietAndRunning());
    ASSERT_TRUE(shows("Form65"));

    ASSERT_TRUE(press("Return", "form77"));  // 鼠
    ASSERT_TRUE(press("Return", "Form00"));  // 回首頁
    EXPECT_TRUE(centredWithFrame("Form00"));
    EXPECT_TRUE(press("Return", "Form0")) << "the focus is not on 心理測驗, the first button";
}

struct LastClose {
    const char* name;
    std::vector<Step> walk;
    std::optional<std::string> closeHidden;  // closed first; the program goes on
    std::string closeVisible;                // then this one: the program ends
};

void PrintTo(const LastClose& row, std::ostream* out)
{
    *out << row.name;
}

class LastCloseTest : public RealXTest, public ::testing::WithParamInterface<LastClose> {};

TEST_P(LastCloseTest, ClosingTheFormOnScreenEndsTheProgram)
{
    const LastClose& row = GetParam();
    for (const auto& [key, form] : row.walk)
        ASSERT_TRUE(press(key, form));
    if (row.closeHidden) {
        desktop().requestClose(window(*row.closeHidden).window);
        ASSERT_TRUE(quietAndRunning()) << "after closing the hidden " << *row.closeHidden;
        ASSERT_TRUE(onlyVisible(row.closeVisible));
    }
    desktop().requestClose(window(row.closeVisible).window);
    EXPECT_TRUE(endsWith(0));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LastCloseTest,
    ::testing::Values(
        LastClose{"HomeMenuRightAfterStartUp", {}, std::nullopt, "Form00"},
        LastClose{"ChooserWithTheHomeMenuHidden",
                  {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form65"}},
                  std::nullopt,
                  "Form65"},
        LastClose{"ChooserAfterTheHiddenHomeMenuWasClosed",
                  {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form65"}},
                  "Form00",
                  "Form65"},
        LastClose{"PageAfterTheHiddenChooserWasClosed",
                  {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form66"},
                   {"Return", "form108"}},
                  "Form66",
                  "form108"}),
    [](const ::testing::TestParamInfo<LastClose>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellimor::x11
