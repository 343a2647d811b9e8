// SPDX-License-Identifier: MIT
// The focus mark on a real X server, keyboard only: on a form's first show
// and on a later one, the focused button shows the same full mark as a
// button that Tab has brought the focus to, and loses it when Tab moves on.
#include "realx.h"

#include <cstdint>
#include <string>

namespace vellimor::x11 {
namespace {

struct Area {
    int left, top, width, height;
};

// Home menu buttons in pixels at 96 dpi: 心理測驗, 離開, 生肖分析, 星座運勢 in
// their tab order.
constexpr Area kHomeButtons[] = {{0, 56, 313, 33}, {0, 120, 313, 33}, {0, 88, 153, 33}, {152, 88, 161, 33}};
// The sign chooser's first button.
constexpr Area kFirstSign{0, 0, 105, 25};
// Form0's answers A to D; the focus starts on B.
constexpr Area kAnswerA{8, 64, 297, 25};
constexpr Area kAnswerB{8, 104, 297, 25};

int differing(const Image& a, const Image& b, const Area& area)
{
    int count = 0;
    for (int y = area.top; y < area.top + area.height && y < a.height && y < b.height; ++y) {
        for (int x = area.left; x < area.left + area.width && x < a.width && x < b.width; ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

class FocusMark : public RealXTest {
protected:
    // Walks the focus once round the cycle of `count` buttons with Tab and
    // checks the button focused at the start against its look when Tab
    // brings the focus back to it, and when Tab has taken it away.
    void expectFullMarkOn(std::string_view form, const Area& focused, int count, const Image& atShow)
    {
        ASSERT_TRUE(press("Tab", form));
        const Image away = grabClient(form);
        for (int i = 1; i < count; ++i)
            ASSERT_TRUE(press("Tab", form));
        const Image back = grabClient(form);
        EXPECT_EQ(differing(atShow, back, focused), 0) << form << ": the mark at the show is not the one Tab gives";
        EXPECT_GT(differing(atShow, away, focused), 100) << form << ": no visible mark on the focused button";
    }
};

TEST_F(FocusMark, HomeMenuAtStartUp)
{
    ASSERT_TRUE(shows("Form00"));
    const Image atShow = grabClient("Form00");
    expectFullMarkOn("Form00", kHomeButtons[0], 4, atShow);
}

TEST_F(FocusMark, SignChooserOnItsFirstAndAgainOnALaterShow)
{
    ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Tab", "Form00"));  // 星座運勢
    ASSERT_TRUE(press("Return", "Form66"));
    const Image first = grabClient("Form66");
    expectFullMarkOn("Form66", kFirstSign, 12, first);
    ASSERT_TRUE(press("Return", "form108"));  // 牡羊座, the first sign
    ASSERT_TRUE(press("Return", "Form00"));   // 回首頁: the menu's focus is still on 星座運勢
    ASSERT_TRUE(press("Return", "Form66"));
    const Image later = grabClient("Form66");
    EXPECT_EQ(differing(first, later, kFirstSign), 0) << "the later show lacks the mark of the first";
}

TEST_F(FocusMark, FirstQuestionOnItsFirstShowMarksAnswerB)
{
    ASSERT_TRUE(press("Return", "Form0"));
    const Image atShow = grabClient("Form0");
    ASSERT_TRUE(press("Tab", "Form0"));  // to C
    const Image away = grabClient("Form0");
    EXPECT_GT(differing(atShow, away, kAnswerB), 100) << "answer B shows no mark";
    EXPECT_EQ(differing(atShow, away, kAnswerA), 0) << "answer A shows a mark it should not";
}

}  // namespace
}  // namespace vellimor::x11
