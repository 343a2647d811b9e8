// SPDX-License-Identifier: MIT
// A hidden form keeps its window while only a few other forms have been
// hidden after it, and gives it up after that; its next show then makes a
// new one. The user must not be able to tell either way: the form comes back
// where the user put it, at the size the user gave it, in the state it was
// left in, with the focus on the button pressed last, and drawn as before.
#include "realx.h"

#include <functional>
#include <ostream>

namespace vellimor::x11 {
namespace {

struct Reshow {
    const char* name;
    // What the user does to the home menu before leaving it.
    std::function<void(Desktop&, const FormWindow&)> change;
    bool maximised;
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
    ASSERT_EQ(wasMaximised, row.maximised) << state();

    // Away through the sign chooser to the Aries page, which the home menu
    // stays hidden behind for two presses, and back.
    ASSERT_TRUE(press("Return", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    ASSERT_TRUE(press("Return", "Form00"));

    // Only the chooser and the page were hidden after it: it kept its window.
    const FormWindow after = window("Form00");
    EXPECT_EQ(after.window, before.window) << "the home menu was made anew\n" << state();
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
        Reshow{"AsFirstShown", [](Desktop&, const FormWindow&) {}, false, false},
        Reshow{"MovedByTheUser",
               [](Desktop& desktop, const FormWindow& form) { desktop.dragTitleBar(form, -230, -160); },
               false, true},
        Reshow{"EnlargedByTheUser",
               [](Desktop& desktop, const FormWindow& form) {
                   desktop.resize(form.window, form.client.width + 90, form.client.height + 70);
               },
               false, true},
        Reshow{"Maximised", [](Desktop& desktop, const FormWindow& form) { desktop.maximise(form.window); }, true,
               true}),
    [](const ::testing::TestParamInfo<Reshow>& info) { return std::string(info.param.name); });

// Pixels of two grabs of the same client area that differ.
std::size_t differingPixels(const Image& a, const Image& b)
{
    std::size_t differing = a.pixels.size() == b.pixels.size() ? 0 : std::max(a.pixels.size(), b.pixels.size());
    for (std::size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i)
        differing += a.pixels[i] != b.pixels[i];
    return differing;
}

// The Aries page keeps a picture of its 48-point name. Shown again two
// presses after it was hidden, it still has its window and is drawn exactly
// as the first time.
TEST_F(RealXTest, PageShownAgainSoonKeepsItsWindow)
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
    ASSERT_EQ(again.window, first.window) << "the page was made anew\n" << state();
    ASSERT_EQ(again.client, first.client) << state();
    EXPECT_EQ(differingPixels(grabClient("form108"), atFirstShow), 0u)
        << "pixels of the page that differ from its first show";
}

// Once seven other sign pages and the chooser have been hidden after it, the Aries page has given up its window and the picture of its
// name; made anew, it is drawn exactly as the first time.
TEST_F(RealXTest, PageMadeAnewLooksAsOnItsFirstShow)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(press("Tab", "Form00"));
    ASSERT_TRUE(press("Return", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    const FormWindow first = window("form108");
    const Image atFirstShow = grabClient("form108");
    ASSERT_TRUE(press("Return", "Form00"));

    // The next seven signs in the chooser's tab order, each visited once.
    for (const char* page : {"form101", "form102", "form103", "form104", "form105", "form106", "form107"}) {
        ASSERT_TRUE(press("Return", "Form66"));
        ASSERT_TRUE(press("Tab", "Form66"));
        ASSERT_TRUE(press("Return", page));
        ASSERT_TRUE(press("Return", "Form00"));
    }
    // Back to 牡羊座, five buttons on round the chooser's tab order.
    ASSERT_TRUE(press("Return", "Form66"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(press("Tab", "Form66"));
    ASSERT_TRUE(press("Return", "form108"));
    const FormWindow again = window("form108");
    ASSERT_NE(again.window, first.window) << "the page kept its window\n" << state();
    ASSERT_EQ(again.client, first.client) << state();
    EXPECT_EQ(differingPixels(grabClient("form108"), atFirstShow), 0u)
        << "pixels of the page that differ from its first show";
}

}  // namespace
}  // namespace vellimor::x11
