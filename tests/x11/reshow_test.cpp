// SPDX-License-Identifier: MIT
// A hidden form gives up its window while another form is on screen, and
// its next show makes a new one. The user must not be able to tell: the form
// comes back where the user put it, at the size the user gave it, in the
// state it was left in and with the focus on the button pressed last.
#include "realx.h"

#include <functional>
#include <ostream>

namespace vellimor::x11 {
namespace {

struct Reshow {
    const char* name;
    // What the user does to the home menu before leaving it.
    std::function<void(Desktop&, const FormWindow&)> change;
    // Whether the form gave up its window meanwhile: a maximised form keeps
    // it, with what the window manager knows of its normal size.
    bool windowMadeAnew;
    bool changesTheWindow;
};

void PrintTo(const Reshow& row, std::ostream* out)
{
    *out << row.name;
}

class ReshowTest : public RealXTest, public ::testing::WithParamInterface<Reshow> {};

TEST_P(ReshowTest, HomeMenuComesBackAsItWasLeft)
{
    const Reshow& row = GetParam();
    const FormWindow shown = window("Form00");
    row.change(desktop(), shown);
    // Tab to 星座運勢, the last button in the tab order.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(press("Tab", "Form00"));
    const FormWindow before = window("Form00");
    const bool wasMaximised = desktop().maximised(before.window);
    ASSERT_EQ(before.client != shown.client, row.changesTheWindow) << "the user's change did not take\n" << state();
    ASSERT_EQ(wasMaximised, !row.windowMadeAnew) << state();

    // Away through the sign chooser to the Aries page, which the home menu
    // stays hidden behind for two presses, and back.
    ASSERT_TRUE(press("Return", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    ASSERT_TRUE(press("Return", "Form00"));

    const FormWindow after = window("Form00");
    EXPECT_EQ(after.window != before.window, row.windowMadeAnew) << state();
    EXPECT_EQ(after.client, before.client)
        << "left at " << before.client.width << "x" << before.client.height << "+" << before.client.x << "+"
        << before.client.y << ", back at " << after.client.width << "x" << after.client.height << "+"
        << after.client.x << "+" << after.client.y << "\n"
        << state();
    EXPECT_EQ(desktop().maximised(after.window), wasMaximised);
    // The focus is on 星座運勢 again.
    EXPECT_TRUE(press("Return", "Form66"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReshowTest,
    ::testing::Values(
        Reshow{"AsFirstShown", [](Desktop&, const FormWindow&) {}, true, false},
        Reshow{"MovedByTheUser",
               [](Desktop& desktop, const FormWindow& form) { desktop.dragTitleBar(form, -230, -160); },
               true, true},
        Reshow{"EnlargedByTheUser",
               [](Desktop& desktop, const FormWindow& form) {
                   desktop.resize(form.window, form.client.width + 90, form.client.height + 70);
               },
               true, true},
        Reshow{"Maximised", [](Desktop& desktop, const FormWindow& form) { desktop.maximise(form.window); }, false,
               true}),
    [](const ::testing::TestParamInfo<Reshow>& info) { return std::string(info.param.name); });

// The Aries page keeps a picture of its 48-point name, which it lets go
// with its window; made anew, the page is drawn exactly as the first time.
TEST_F(RealXTest, PageMadeAnewLooksAsOnItsFirstShow)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Return", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    const FormWindow first = window("form108");
    const Image atFirstShow = grabClient("form108");

    // 回首頁, then 星座運勢 and 牡羊座 again, the focus on each as it was left.
    ASSERT_TRUE(press("Return", "Form00"));
    ASSERT_TRUE(press("Return", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    const FormWindow again = window("form108");
    ASSERT_NE(again.window, first.window) << "the page kept its window\n" << state();
    ASSERT_EQ(again.client, first.client) << state();
    const Image shownAgain = grabClient("form108");
    ASSERT_EQ(shownAgain.pixels.size(), atFirstShow.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shownAgain.pixels.size(); ++i)
        differing += shownAgain.pixels[i] != atFirstShow.pixels[i];
    EXPECT_EQ(differing, 0u) << "pixels of the page that differ from its first show";
}

}  // namespace
}  // namespace vellimor::x11
