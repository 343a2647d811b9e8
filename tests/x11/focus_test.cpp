// SPDX-License-Identifier: MIT
// The focus mark on a real X server: on a form's first show and on a later
// one, the focused button shows the same full mark as a button that Tab has
// brought the focus to, and loses it when Tab moves on; where buttons
// overlap their neighbours (the home menu, the choosers' grids), the
// focused one shows its mark whole on all four edges, whether Tab or a
// click put the focus there.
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

// The chooser grid: three columns a button every 104 pixels, four rows one
// every 24, each button 105 x 25, in tab order row by row.
Area gridButton(int index)
{
    return {104 * (index % 3), 24 * (index / 3), 105, 25};
}

// The share of each edge of `area` that shows the focus mark, from 0 to 1,
// and a line that tells them. The mark's colour is taken from the middle of
// the left edge, which no later neighbour overlaps; the three pixels at each
// end of an edge, where the style rounds the corners, are left out.
struct MarkEdges {
    double top = 0, bottom = 0, left = 0, right = 0;
    bool whole() const { return top == 1 && bottom == 1 && left == 1 && right == 1; }
    std::string text() const
    {
        return "top " + std::to_string(top) + ", bottom " + std::to_string(bottom) + ", left " + std::to_string(left)
            + ", right " + std::to_string(right);
    }
};

MarkEdges markEdges(const Image& image, const Area& area)
{
    const std::uint32_t mark = image.pixel(area.left, area.top + area.height / 2);
    const auto share = [&](int x0, int y0, int dx, int dy, int length) {
        int same = 0;
        int all = 0;
        for (int i = 3; i < length - 3; ++i) {
            const int x = x0 + dx * i;
            const int y = y0 + dy * i;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            ++all;
            same += image.pixel(x, y) == mark ? 1 : 0;
        }
        return all ? double(same) / all : 0.0;
    };
    const int right = area.left + area.width - 1;
    const int bottom = area.top + area.height - 1;
    return {share(area.left, area.top, 1, 0, area.width), share(area.left, bottom, 1, 0, area.width),
            share(area.left, area.top, 0, 1, area.height), share(right, area.top, 0, 1, area.height)};
}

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

// Each grid button in turn, from the chooser's first show on, by Tab: the
// focused button's mark is whole, and differs from its unfocused edge.
TEST_F(FocusMark, EveryChooserButtonShowsItsWholeMark)
{
    // 生肖分析 and 星座運勢 are the third and fourth in the menu's tab order.
    const std::pair<std::string_view, int> choosers[] = {{"Form65", 2}, {"Form66", 3}};
    for (const auto& [chooser, tabs] : choosers) {
        SCOPED_TRACE(std::string(chooser));
        for (int i = 0; i < tabs; ++i)
            ASSERT_TRUE(press("Tab", "Form00"));
        ASSERT_TRUE(press("Return", chooser));
        // Every button but the last without the focus.
        for (int i = 0; i < 11; ++i)
            ASSERT_TRUE(press("Tab", chooser));
        const Image unfocused = grabClient(chooser);
        ASSERT_TRUE(press("Tab", chooser));  // back to the first
        for (int i = 0; i < 12; ++i) {
            const Image image = grabClient(chooser);
            const Area button = gridButton(i);
            const MarkEdges edges = markEdges(image, button);
            EXPECT_TRUE(edges.whole()) << "button " << i + 1 << ": " << edges.text();
            if (i < 11) {
                const int middle = button.top + button.height / 2;
                EXPECT_NE(image.pixel(button.left, middle), unfocused.pixel(button.left, middle))
                    << "button " << i + 1 << " shows no mark";
            }
            ASSERT_TRUE(press("Tab", chooser));
        }
        ASSERT_TRUE(restartProgram());
    }
}

TEST_F(FocusMark, EveryHomeMenuButtonShowsItsWholeMark)
{
    for (const Area& button : kHomeButtons) {
        const MarkEdges edges = markEdges(grabClient("Form00"), button);
        EXPECT_TRUE(edges.whole()) << "at " << button.left << "," << button.top << ": " << edges.text();
        ASSERT_TRUE(press("Tab", "Form00"));
    }
}

// A click on 射手座 opens its page; back on the chooser the focus is still on
// the clicked button, whose mark is whole.
TEST_F(FocusMark, AClickedChooserButtonShowsItsWholeMarkOnTheNextShow)
{
    desktop().click(on("Form00", home::starSigns));
    ASSERT_TRUE(shows("Form66"));
    const Area sagittarius = gridButton(8);
    desktop().click(on("Form66", {sagittarius.left + 50, sagittarius.top + 12}));
    ASSERT_TRUE(shows("form100"));
    ASSERT_TRUE(press("Return", "Form00"));  // 回首頁; the menu's focus is on 星座運勢
    ASSERT_TRUE(press("Return", "Form66"));
    // The pointer is moved off the grid so that no button shows it over it.
    desktop().movePointer({0, 0});
    ASSERT_TRUE(quietAndRunning());
    const MarkEdges edges = markEdges(grabClient("Form66"), sagittarius);
    EXPECT_TRUE(edges.whole()) << edges.text();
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
