// SPDX-License-Identifier: MIT
// Forms larger than the screen: centred along each side where they fit;
// where they do not, the frame's top (left) edge lies on the screen's, so
// that the title bar can be grabbed to move the window. The one result with
// a place of its own keeps it.
#include "realx.h"

#include <ostream>

namespace vellimor::x11 {
namespace {

using Step = std::pair<Key, std::string>;

// The personality test answered B on every question form, ending on Form58.
std::vector<Step> toForm58()
{
    return {{"Return", "Form0"},  {"Return", "Form2"},  {"Return", "Form6"},  {"Return", "Form10"},
            {"Return", "Form14"}, {"Return", "Form18"}, {"Return", "Form22"}, {"Return", "Form26"},
            {"Return", "Form30"}, {"Return", "Form34"}, {"Return", "Form58"}};
}

// The same, answering C on the last question.
std::vector<Step> toForm59()
{
    std::vector<Step> walk = toForm58();
    walk.back() = {"Tab", "Form34"};
    walk.push_back({"Return", "Form59"});
    return walk;
}

struct Oversized {
    const char* name;
    int width;
    int height;
    const char* fontDpi;  // QT_FONT_DPI, or empty
    std::vector<Step> walk;
    std::optional<Point> fixedClientPlace;  // Form59: its own place
};

void PrintTo(const Oversized& row, std::ostream* out)
{
    *out << row.name;
}

class OversizedFormTest : public ::testing::TestWithParam<Oversized> {};

TEST_P(OversizedFormTest, TitleBarStaysOnScreen)
{
    const Oversized& row = GetParam();
    Desktop::Options options;
    options.width = row.width;
    options.height = row.height;
    Desktop desktop(options);
    Program::Launch launch;
    if (*row.fontDpi)
        launch.environment.push_back({"QT_FONT_DPI", row.fontDpi});
    Program program(desktop, launch);
    ASSERT_TRUE(program.waitForForm("Form00", 10s)) << desktop.describe() << program.output();
    for (const auto& [key, form] : row.walk) {
        desktop.key(key);
        ASSERT_TRUE(program.waitForForm(form)) << "after " << key << ", waiting for " << form << "\n"
                                               << desktop.describe() << program.output();
    }
    const std::string role = row.walk.empty() ? "Form00" : row.walk.back().second;
    const FormWindow form = *desktop.form(role);
    const Rect outer = desktop.outer(form);
    std::printf("%s: %s client %dx%d at %d,%d, frame at %d,%d\n", row.name, role.c_str(), form.client.width,
                form.client.height, form.client.x, form.client.y, outer.x, outer.y);
    if (row.fixedClientPlace) {
        EXPECT_EQ(form.client.topLeft(), *row.fixedClientPlace)
            << role << "'s client area at " << form.client.x << "," << form.client.y;
        return;
    }
    // Along each side: centred if the window fits, else from the edge.
    const auto expected = [](int screen, int size) { return size <= screen ? (screen - size) / 2 : 0; };
    EXPECT_LE(std::abs(outer.x - expected(row.width, outer.width)), 1)
        << role << "'s frame " << outer.width << "x" << outer.height << " at " << outer.x << "," << outer.y;
    EXPECT_LE(std::abs(outer.y - expected(row.height, outer.height)), 1)
        << role << "'s frame " << outer.width << "x" << outer.height << " at " << outer.x << "," << outer.y;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OversizedFormTest,
    ::testing::Values(Oversized{"ResultTallerThanTheScreen", 320, 240, "", toForm58(), std::nullopt},
                      Oversized{"HomeMenuAtAThousandDotsPerInch", 1024, 768, "1000", {}, std::nullopt},
                      Oversized{"ResultWithItsOwnPlaceKeepsIt", 320, 240, "", toForm59(), Point{284, 201}}),
    [](const ::testing::TestParamInfo<Oversized>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellimor::x11
