// SPDX-License-Identifier: MIT
// The icon a window manager receives: every form's window carries the
// program icon at 16, 32, 48, 64 and 128 pixels in _NET_WM_ICON, at scale 1
// and at scale 2, each image at its own size (a dock or a title bar at 2x
// picks the 32 or the 64 from them, and the hand-drawn 16 is not lost).
#include "realx.h"

#include <string>
#include <utility>
#include <vector>

namespace vellimor::x11 {
namespace {

const std::vector<std::pair<int, int>> kEverySize{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};

std::string text(const std::vector<std::pair<int, int>>& sizes)
{
    std::string out;
    for (const auto& [width, height] : sizes)
        out += std::to_string(width) + "x" + std::to_string(height) + " ";
    return out;
}

TEST_F(RealXTest, EveryWindowCarriesTheIconAtEverySize)
{
    // The home menu, and a form made later by a route.
    EXPECT_EQ(text(desktop().iconSizes(window("Form00").window)), text(kEverySize));
    ASSERT_TRUE(press("Return", "Form0"));
    EXPECT_EQ(text(desktop().iconSizes(window("Form0").window)), text(kEverySize));
}

TEST_F(RealXTest, AtScaleTwoTheWindowStillCarriesEverySize)
{
    ASSERT_TRUE(restartProgram({{"QT_SCALE_FACTOR", "2"}}));
    ASSERT_EQ(window("Form00").client.width, 2 * 313) << "not running at scale 2";
    EXPECT_EQ(text(desktop().iconSizes(window("Form00").window)), text(kEverySize));
}

}  // namespace
}  // namespace vellimor::x11
