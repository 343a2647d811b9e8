// SPDX-License-Identifier: MIT
#include "starsigns.h"

#include "forecasts.h"
#include "screens/chooser.h"
#include "screens/colours.h"
#include "screens/homemenu.h"

#include <array>
#include <cstddef>

namespace vellimor::starsigns {
namespace {

constexpr std::string_view kChooser = "Form66";

// ---------------------------------------------------------------------------
// The sign chooser: Capricorn comes last. Each button shows its sign's page
// and then hides the chooser.

struct ChooserEntry {
    std::string_view button;
    std::string_view sign;
    std::string_view page;
};

constexpr std::array<ChooserEntry, 12> kChooserEntries{{
    {"Command1", "牡羊座", "form108"},
    {"Command2", "金牛座", "form101"},
    {"Command3", "雙子座", "form102"},
    {"Command4", "巨蟹座", "form103"},
    {"Command5", "獅子座", "form104"},
    {"Command6", "處女座", "form105"},
    {"Command7", "天秤座", "form106"},
    {"Command8", "天蠍座", "form107"},
    {"Command9", "射手座", "form100"},
    {"Command10", "水瓶座", "form110"},
    {"Command11", "雙魚座", "form111"},
    {"Command12", "魔羯座", "form109"},
}};

constexpr auto kChooserButtons = chooserGrid(kChooserEntries, &ChooserEntry::button, &ChooserEntry::sign);

// ---------------------------------------------------------------------------
// The sign pages: the sign's name in large type over its forecast, both in
// the colours of the sign's element group, and "回首頁" along the bottom.
// Every control is 4695 twips wide on a client area of 4680, so each is cut
// 15 twips short at the right; the back-home button also reaches 30 twips
// below the bottom.

struct ElementGroup {
    std::string_view caption;  // the pages' window title
    OleColor back;
    OleColor fore;
};

constexpr OleColor kLightGreen{0x00C0FFC0u};
constexpr OleColor kGreen{0x0000C000u};
constexpr OleColor kNavy{0x00800000u};

constexpr ElementGroup kFire{"火象星座", kLightPink, kRed};
constexpr ElementGroup kEarth{"土象星座", kLightYellow, kOlive};
constexpr ElementGroup kAir{"風象星座", kLightGreen, kGreen};
constexpr ElementGroup kWater{"水象星座", kLightCyan, kNavy};

// Where the two labels lie. The name and the forecast overlap by 15 twips,
// as the forecast and the back-home button do.
struct PageLayout {
    TwipRect name;
    TwipRect forecast;
};

constexpr PageLayout kUsualLayout{{0, 0, 4695, 1095}, {0, 1080, 4695, 2175}};
// A lower name band and a taller forecast box ending where the usual one does.
constexpr PageLayout kLowNameLayout{{0, 0, 4695, 975}, {0, 960, 4695, 2295}};
// A forecast box that runs 135 twips under the back-home button.
constexpr PageLayout kLongForecastLayout{{0, 0, 4695, 1095}, {0, 1080, 4695, 2295}};

struct SignPage {
    std::string_view form;
    std::string_view sign;
    ElementGroup group;
    std::string_view forecast;
    PageLayout layout = kUsualLayout;
    std::optional<OleColor> backColor;  // shows only where the window is enlarged
};

// Capricorn's page has a light cyan ground of its own.
constexpr std::array<SignPage, 12> kPages{{
    {"form100", "射手座", kFire, forecasts::kSagittarius},
    {"form101", "金牛座", kEarth, forecasts::kTaurus},
    {"form102", "雙子座", kAir, forecasts::kGemini},
    {"form103", "巨蟹座", kWater, forecasts::kCancer},
    {"form104", "獅子座", kFire, forecasts::kLeo},
    {"form105", "處女座", kEarth, forecasts::kVirgo},
    {"form106", "天秤座", kAir, forecasts::kLibra, kLowNameLayout},
    {"form107", "天蠍座", kWater, forecasts::kScorpio},
    {"form108", "牡羊座", kFire, forecasts::kAries, kLowNameLayout},
    {"form109", "魔羯座", kEarth, forecasts::kCapricorn, kUsualLayout, kLightCyan},
    {"form110", "水瓶座", kAir, forecasts::kAquarius},
    {"form111", "雙魚座", kWater, forecasts::kPisces, kLongForecastLayout},
}};

constexpr std::array<Label, 2> pageLabels(const SignPage& page)
{
    return {{
        {.name = "Label1", .caption = page.sign, .rect = page.layout.name, .tabIndex = 0,
         .backColor = page.group.back, .foreColor = page.group.fore, .font = mingBold(48),
         .alignment = Alignment::Centre},
        {.name = "Label2", .caption = page.forecast, .rect = page.layout.forecast, .tabIndex = 1,
         .backColor = page.group.back, .foreColor = page.group.fore, .font = mingBold(9.75)},
    }};
}

constexpr std::string_view kBackHomeButton = "Command1";

// No font: the caption takes the user-interface font.
constexpr std::array<CommandButton, 1> kPageButtons{{
    {.name = kBackHomeButton, .caption = "回首頁", .rect = {0, 3240, 4695, 375}, .tabIndex = 2},
}};

constexpr std::array<std::array<Label, 2>, kPages.size()> makePageLabels()
{
    std::array<std::array<Label, 2>, kPages.size()> labels{};
    for (std::size_t i = 0; i < kPages.size(); ++i)
        labels[i] = pageLabels(kPages[i]);
    return labels;
}

constexpr auto kPageLabels = makePageLabels();

// ---------------------------------------------------------------------------
// The forms and their routes

constexpr std::array<Form, 1 + kPages.size()> makeForms()
{
    std::array<Form, 1 + kPages.size()> forms{};
    forms[0] = chooserForm(kChooser, "星座", kChooserButtons);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        forms[1 + i] = Form{
            .name = kPages[i].form,
            .caption = kPages[i].group.caption,
            .client = {60, 345, 4680, 3585},
            .startUpPosition = StartUpPosition::CentreScreen,
            .backColor = kPages[i].backColor,
            .labels = kPageLabels[i],
            .buttons = kPageButtons,
        };
    }
    return forms;
}

constexpr auto kForms = makeForms();

// The chooser's buttons lead to the pages; every page's "回首頁" leads back
// to the home menu.
constexpr std::array<Route, kChooserEntries.size() + kPages.size()> makeRoutes()
{
    std::array<Route, kChooserEntries.size() + kPages.size()> routes{};
    std::size_t n = 0;
    for (const ChooserEntry& entry : kChooserEntries)
        routes[n++] = showThenHide(kChooser, entry.button, entry.page);
    for (const SignPage& page : kPages)
        routes[n++] = hideThenShow(page.form, kBackHomeButton, kHomeMenu);
    return routes;
}

constexpr auto kRoutes = makeRoutes();

}  // namespace

FormSet formSet()
{
    return FormSet{kForms, kRoutes};
}

}  // namespace vellimor::starsigns
