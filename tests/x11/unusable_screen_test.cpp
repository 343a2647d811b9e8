// SPDX-License-Identifier: MIT
// Screens the forms cannot be drawn on: a palette screen of 8 bits a pixel,
// and a scale factor so small that a window would be less than a pixel. The
// program says so in one line and ends with status 1, at once, rather than
// showing empty windows or none at all.
#include "realx.h"

#include <ostream>

namespace vellimor::x11 {
namespace {

struct Unusable {
    const char* name;
    int depth;
    const char* scaleFactor;  // QT_SCALE_FACTOR, or empty
};

void PrintTo(const Unusable& row, std::ostream* out)
{
    *out << row.name;
}

class UnusableScreenTest : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableScreenTest, EndsAtStartUpWithOneLine)
{
    const Unusable& row = GetParam();
    Desktop::Options options;
    options.depth = row.depth;
    Desktop desktop(options);
    Program::Launch launch;
    if (*row.scaleFactor)
        launch.environment.push_back({"QT_SCALE_FACTOR", row.scaleFactor});
    Program program(desktop, launch);
    const std::optional<int> status = program.waitForExit(10s);
    ASSERT_TRUE(status) << "still running\n" << desktop.describe() << program.output();
    EXPECT_EQ(*status, 1) << program.output();
    const std::string output = program.output();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.rfind("vellimor: cannot show a window: ", 0), 0u) << output;
    EXPECT_TRUE(desktop.forms().empty()) << desktop.describe();
}

INSTANTIATE_TEST_SUITE_P(Screens, UnusableScreenTest,
                         ::testing::Values(Unusable{"EightBitsAPixel", 8, ""},
                                           Unusable{"ScaleFactorOfOneBillionth", 24, "1e-9"}),
                         [](const ::testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellimor::x11
