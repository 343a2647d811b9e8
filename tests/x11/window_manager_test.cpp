// SPDX-License-Identifier: MIT
// The window manager dies while a route runs (Return on the first question,
// the window manager killed within a few milliseconds, before it has mapped
// the route's target), and then a new one starts, or none. Whatever the
// timing, the form the route showed comes on screen, and only it.
#include "realx.h"

#include <ostream>

namespace vellimor::x11 {
namespace {

constexpr int kTries = 6;

struct Death {
    const char* name;
    Manager before;
    Manager after;  // Absent: no window manager starts again
};

void PrintTo(const Death& row, std::ostream* out)
{
    *out << row.name;
}

class WindowManagerDeathTest : public ::testing::TestWithParam<Death> {};

TEST_P(WindowManagerDeathTest, TheRoutesTargetComesOnScreenAlone)
{
    const Death& row = GetParam();
    if (!installed(row.before) || !installed(row.after))
        GTEST_SKIP() << "a window manager of this row is not installed";
    Desktop::Options options;
    options.manager = row.before;
    Desktop desktop(options);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The kill comes 0 to 2.5 ms after the key press.
        const auto delay = std::chrono::microseconds(500 * (attempt % kTries));
        SCOPED_TRACE("try " + std::to_string(attempt + 1) + ", kill " + std::to_string(delay.count()) +
                     " us after the key");
        desktop.startWindowManager(row.before);
        Program program(desktop);
        ASSERT_TRUE(program.waitForForm("Form00")) << desktop.describe() << program.output();
        desktop.key("Return");
        ASSERT_TRUE(program.waitForForm("Form0")) << desktop.describe() << program.output();

        desktop.key("Return");  // answer B: Form0 hides itself and shows Form2
        std::this_thread::sleep_for(delay);
        desktop.killWindowManager();
        desktop.startWindowManager(row.after);

        // The target may come by way of the new window manager, which takes
        // its time.
        bool alone = false;
        for (int look = 0; look < 100 && !alone; ++look) {
            ASSERT_TRUE(program.settle()) << desktop.describe() << program.output();
            alone = desktop.visibleForms() == std::vector<std::string>{"Form2"} &&
                    desktop.mappedForms() == std::vector<std::string>{"Form2"};
            // A new window manager frames it.
            if (alone && row.after != Manager::Absent)
                alone = !desktop.frameExtents(desktop.form("Form2")->window).empty();
            if (!alone)
                sleepFor(20ms);
        }
        EXPECT_TRUE(alone) << "expected only Form2 on screen"
                           << (row.after != Manager::Absent ? ", framed by the new window manager\n" : "\n")
                           << desktop.describe() << program.output();
        desktop.killWindowManager();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, WindowManagerDeathTest,
    ::testing::Values(Death{"OpenboxThenOpenbox", Manager::Openbox, Manager::Openbox},
                      Death{"OpenboxThenNone", Manager::Openbox, Manager::Absent},
                      Death{"IceWMThenIceWM", Manager::IceWM, Manager::IceWM}),
    [](const ::testing::TestParamInfo<Death>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellimor::x11
