// SPDX-License-Identifier: MIT
// Where windows open on a real desktop: a first show is centred with the
// window manager's frame counted in, the one result that has a place of its
// own opens there, and a window the user has moved stays where it was put,
// also when the window manager starts only after the move.
#include "realx.h"

#include <ostream>
#include <utility>

namespace vellimor::x11 {
namespace {

// One step of a walk: a key, and the form that must then be on screen.
using Step = std::pair<Key, std::string>;

// The personality test answered B on every question form (the focus starts
// on B) up to the last question, Form34.
std::vector<Step> toLastQuestion()
{
    return {{"Return", "Form0"},  {"Return", "Form2"},  {"Return", "Form6"},  {"Return", "Form10"},
            {"Return", "Form14"}, {"Return", "Form18"}, {"Return", "Form22"}, {"Return", "Form26"},
            {"Return", "Form30"}, {"Return", "Form34"}};
}

struct FirstShow {
    const char* name;
    std::vector<Step> walk;
    Rect expectedSize;  // only width and height count
    bool moveHomeMenuFirst = false;
};

void PrintTo(const FirstShow& row, std::ostream* out)
{
    *out << row.name;
}

class FirstShowTest : public RealXTest, public ::testing::WithParamInterface<FirstShow> {};

TEST_P(FirstShowTest, IsCentredOnTheScreenWithItsFrame)
{
    const FirstShow& row = GetParam();
    if (row.moveHomeMenuFirst) {
        desktop().dragTitleBar(window("Form00"), -250, -180);
        ASSERT_TRUE(shows("Form00"));
    }
    for (const auto& [key, form] : row.walk)
        ASSERT_TRUE(press(key, form));
    const std::string& role = row.walk.empty() ? std::string("Form00") : row.walk.back().second;
    const FormWindow form = window(role);
    EXPECT_EQ(form.client.width, row.expectedSize.width) << role;
    EXPECT_EQ(form.client.height, row.expectedSize.height) << role;
    EXPECT_TRUE(centredWithFrame(role));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FirstShowTest,
    ::testing::Values(
        FirstShow{"HomeMenuAtStartUp", {}, {0, 0, 313, 209}},
        FirstShow{"FirstQuestion", {{"Return", "Form0"}}, {0, 0, 312, 213}},
        FirstShow{"SignChooser", {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form66"}},
                  {0, 0, 313, 97}},
        FirstShow{"AnimalChooser", {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form65"}}, {0, 0, 313, 97}},
        // However the user had moved the form shown before it.
        FirstShow{"SignPageAfterTheHomeMenuWasMoved",
                  {{"Tab", "Form00"}, {"Tab", "Form00"}, {"Tab", "Form00"}, {"Return", "Form66"},
                   {"Return", "form108"}},
                  {0, 0, 312, 239},
                  true}),
    [](const ::testing::TestParamInfo<FirstShow>& info) { return std::string(info.param.name); });

// The one personality result without centring opens with its client area at
// 4260 and 3015 twips from the screen's corner.
TEST_F(RealXTest, ThirdResultOpensAtItsOwnPlace)
{
    for (const auto& [key, form] : toLastQuestion())
        ASSERT_TRUE(press(key, form));
    ASSERT_TRUE(press("Tab", "Form34"));
    ASSERT_TRUE(press("Return", "Form59"));  // answer C
    const FormWindow form = window("Form59");
    EXPECT_EQ(form.client.topLeft(), (Point{284, 201}))
        << "client area at " << form.client.x << "," << form.client.y;
    EXPECT_EQ(form.client.width, 312);
    EXPECT_EQ(form.client.height, 333);
}

// With no window manager yet, another client (a script, a tiling tool)
// moves the home menu; then the window manager starts and frames it. The
// window stays where it was put. The program asks for static gravity, so
// the window manager builds the frame around the client area where it
// stands: the client area keeps its place to the pixel. A window manager
// that reads the place as the frame's instead puts the frame's corner
// there; that is accepted too, to the pixel. Anything else has moved it.
TEST_F(RealXWithoutWindowManagerTest, MoveBeforeTheWindowManagerFramesIsKept)
{
    const Point place{100, 80};
    desktop().move(window("Form00").window, place);
    ASSERT_TRUE(onlyVisible("Form00"));
    ASSERT_EQ(window("Form00").client.topLeft(), place) << "the move itself did not happen\n" << state();

    desktop().startWindowManager();
    // Wait until the window manager has framed it and the program has seen
    // the frame.
    bool framed = false;
    for (int i = 0; i < 200 && !framed; ++i) {
        // While openbox takes the window over it is briefly in neither list.
        const std::optional<FormWindow> form = desktop().form("Form00");
        framed = form && !desktop().frameExtents(form->window).empty();
        if (!framed)
            sleepFor(10ms);
    }
    ASSERT_TRUE(framed) << "openbox never framed the home menu\n" << state();
    // A window manager that starts late focuses nothing: the home menu is
    // on screen, not necessarily focused.
    ASSERT_TRUE(onlyVisible("Form00"));
    sleepFor(200ms);
    ASSERT_TRUE(onlyVisible("Form00"));

    const FormWindow form = window("Form00");
    const Rect outer = desktop().outer(form);
    const bool clientKept = std::abs(form.client.x - place.x) <= 1 && std::abs(form.client.y - place.y) <= 1;
    const bool frameAtPlace = std::abs(outer.x - place.x) <= 1 && std::abs(outer.y - place.y) <= 1;
    EXPECT_TRUE(clientKept || frameAtPlace)
        << "moved to " << place.x << "," << place.y << " before the window manager ran; now the client area is at "
        << form.client.x << "," << form.client.y << " and the frame at " << outer.x << "," << outer.y << "\n"
        << state();
}

}  // namespace
}  // namespace vellimor::x11
