// SPDX-License-Identifier: MIT
// The home menu at start-up, as a user sees it appear: its client area never
// moves once it is on screen, and its frame is centred (with no window
// manager, the client area itself, as there is no frame). Five starts a
// window manager, since the window manager's answers race the start-up.
// twm tells no frame before it maps a window, and places frames by gravity
// its own way: there the home menu is centred once twm has framed it, a
// single move after its first map.
#include "realx.h"

#include <ostream>
#include <sstream>

namespace vellimor::x11 {
namespace {

constexpr int kStarts = 5;

struct StartUp {
    Manager manager;
    // Whether the window manager tells the frame before the first map.
    bool framePlacedOnce;
};

void PrintTo(const StartUp& row, std::ostream* out)
{
    *out << managerName(row.manager);
}

std::string joined(const std::vector<Point>& places)
{
    std::ostringstream out;
    for (const Point& place : places)
        out << " (" << place.x << "," << place.y << ")";
    return out.str();
}

class StartUpPlaceTest : public ::testing::TestWithParam<StartUp> {};

TEST_P(StartUpPlaceTest, HomeMenuNeverMovesAndIsCentred)
{
    const Manager manager = GetParam().manager;
    if (!installed(manager))
        GTEST_SKIP() << managerName(manager) << " is not installed";
    Desktop::Options options;
    options.manager = manager;
    Desktop desktop(options);
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + " with " + managerName(manager));
        PlaceWatcher watcher(desktop, "Form00");
        Program program(desktop);
        ASSERT_TRUE(watcher.watchFromFirstMap(300ms, 10s)) << "the home menu never came on screen\n"
                                                          << program.output();
        ASSERT_TRUE(program.settle()) << desktop.describe() << program.output();
        watcher.watch(20ms);
        const std::vector<Point>& places = watcher.places();
        EXPECT_EQ(places.size(), GetParam().framePlacedOnce ? 1u : 2u)
            << "the client area was seen at" << joined(places);

        const std::optional<FormWindow> form = desktop.form("Form00");
        ASSERT_TRUE(form && form->viewable) << desktop.describe();
        const Extents frame = desktop.frameExtents(form->window);
        EXPECT_EQ(frame.empty(), manager == Manager::Absent)
            << "frame " << frame.left << "," << frame.right << "," << frame.top << "," << frame.bottom;
        const Rect outer = desktop.outer(*form);
        const int wantX = (desktop.width() - outer.width) / 2;
        const int wantY = (desktop.height() - outer.height) / 2;
        EXPECT_LE(std::abs(outer.x - wantX), 1) << "outer " << outer.x << "," << outer.y << " " << outer.width
                                                << "x" << outer.height << "; centred at " << wantX << "," << wantY;
        EXPECT_LE(std::abs(outer.y - wantY), 1) << "outer " << outer.x << "," << outer.y << " " << outer.width
                                                << "x" << outer.height << "; centred at " << wantX << "," << wantY;
        std::printf("%s, start %d: client seen at%s, frame %d,%d,%d,%d\n", managerName(manager), start,
                    joined(places).c_str(), frame.left, frame.right, frame.top, frame.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, StartUpPlaceTest,
                         ::testing::Values(StartUp{Manager::Openbox, true}, StartUp{Manager::OpenboxNotCentring, true},
                                           StartUp{Manager::Absent, true}, StartUp{Manager::Twm, false},
                                           StartUp{Manager::IceWM, true}),
                         [](const ::testing::TestParamInfo<StartUp>& info) {
                             switch (info.param.manager) {
                             case Manager::Openbox:
                                 return std::string("Openbox");
                             case Manager::OpenboxNotCentring:
                                 return std::string("OpenboxNotCentring");
                             case Manager::Absent:
                                 return std::string("NoWindowManager");
                             case Manager::Twm:
                                 return std::string("Twm");
                             case Manager::IceWM:
                                 return std::string("IceWM");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace vellimor::x11
