// SPDX-License-Identifier: MIT
// What reaches the screen of a real X server: the form on screen is drawn in
// its colours where the server says its client area is. The checks of what
// a user sees (focus marks, type) grab the client area the same way.
#include "realx.h"

#include <cstdio>
#include <string>

namespace vellimor::x11 {
namespace {

std::string hex(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

TEST_F(RealXTest, HomeMenuIsDrawnWhereItsWindowIs)
{
    const Image image = grabClient("Form00");
    ASSERT_EQ(image.width, 313);
    ASSERT_EQ(image.height, 209);
    // The title band is black from the top; the buttons' faces light cyan
    // (red 192, green 255, blue 255) away from their captions.
    EXPECT_EQ(hex(image.pixel(4, 4)), "000000");
    EXPECT_EQ(hex(image.pixel(20, 72)), "C0FFFF") << "心理測驗's face";
    EXPECT_EQ(hex(image.pixel(292, 104)), "C0FFFF") << "星座運勢's face";
}

}  // namespace
}  // namespace vellimor::x11
