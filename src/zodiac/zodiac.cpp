// SPDX-License-Identifier: MIT
#include "zodiac.h"

#include "screens/chooser.h"
#include "screens/colours.h"
#include "screens/homemenu.h"
#include "texts.h"

#include <array>
#include <cstddef>

namespace vellimor::zodiac {
namespace {

constexpr std::string_view kChooser = "Form65";

// One animal of the zodiac: the chooser button that opens its page, the
// animal's one-character name (the button's caption and the page's window
// caption), and what its page shows.
struct Animal {
    std::string_view button;
    std::string_view name;
    std::string_view page;
    std::string_view picture;
    std::string_view romance;   // rating under "桃花運", on the left
    std::string_view windfall;  // rating under "偏財運", on the right
    std::string_view text;      // career and love text
};

// In the zodiac's order, which is also the chooser's grid and tab order.
constexpr std::array<Animal, 12> kAnimals{{
    {"Command1", "鼠", "form77", "assets/animals/rat.bmp", "●●○○○", "●●○○○", kRatText},
    {"Command2", "牛", "form78", "assets/animals/ox.bmp", "●○○○○", "●●○○○", kOxText},
    {"Command3", "虎", "form79", "assets/animals/tiger.bmp", "●●○○○", "●●●●○", kTigerText},
    {"Command4", "兔", "form80", "assets/animals/rabbit.bmp", "●●●○○", "●○○○○", kRabbitText},
    {"Command5", "龍", "form81", "assets/animals/dragon.bmp", "●●●●○", "●●●●●", kDragonText},
    {"Command6", "蛇", "form82", "assets/animals/snake.bmp", "●●○○○", "●●●●○", kSnakeText},
    {"Command7", "馬", "form83", "assets/animals/horse.bmp", "●●●●○", "●●○○○", kHorseText},
    {"Command8", "羊", "form84", "assets/animals/goat.bmp", "●○○○○", "●●●●●", kGoatText},
    {"Command9", "猴", "form85", "assets/animals/monkey.bmp", "●●●○○", "●●●●○", kMonkeyText},
    {"Command10", "雞", "form86", "assets/animals/rooster.bmp", "●○○○○", "●●●○○", kRoosterText},
    {"Command11", "狗", "form87", "assets/animals/dog.bmp", "●○○○○", "●●○○○", kDogText},
    {"Command12", "豬", "form88", "assets/animals/pig.bmp", "●●○○○", "●○○○○", kPigText},
}};

constexpr auto kChooserButtons = chooserGrid(kAnimals, &Animal::button, &Animal::name);

// ---- The animal pages: one layout, twelve contents. ------------------------
//
// The picture fills the top-left corner; the career and love text stands to
// its right. Below them "桃花運" stands on the left and "偏財運" on the right,
// each over its rating, and "回首頁" spans the bottom. The right column is as
// wide as the left one and so reaches past the client area's right edge; its
// captions are centred over the full width, the hidden part included.

constexpr OleColor kLightOrange{0x0080C0FFu};
constexpr OleColor kDarkOrange{0x000040C0u};

constexpr TwipRect kPageClient{60, 345, 4680, 3015};

constexpr int kLeftColumn = 0;
constexpr int kRightColumn = 2400;
constexpr int kColumnWidth = 2415;
constexpr TwipRect kTitleRow{0, 1800, kColumnWidth, 495};
constexpr TwipRect kRatingRow{0, 2280, kColumnWidth, 375};

constexpr TwipRect inColumn(TwipRect row, int left)
{
    row.left = left;
    return row;
}

constexpr std::size_t kPageLabelCount = 5;

// The page's labels in tab order (the back-home button has tab index 0).
// Label4 sets no font: it takes the UI font at regular weight.
constexpr std::array<Label, kPageLabelCount> pageLabels(const Animal& animal)
{
    return {{
        {.name = "Label1", .index = 0, .caption = "偏財運", .rect = inColumn(kTitleRow, kRightColumn),
         .tabIndex = 1, .backColor = kLightYellow, .foreColor = kOlive, .font = mingBold(18),
         .alignment = Alignment::Centre},
        {.name = "Label2", .index = 1, .caption = "桃花運", .rect = inColumn(kTitleRow, kLeftColumn),
         .tabIndex = 2, .backColor = kLightPink, .foreColor = kRed, .font = mingBold(18),
         .alignment = Alignment::Centre},
        {.name = "Label3", .index = 0, .caption = animal.romance, .rect = inColumn(kRatingRow, kLeftColumn),
         .tabIndex = 3, .backColor = kLightPink, .foreColor = kRed, .font = mingBold(12),
         .alignment = Alignment::Centre},
        {.name = "Label3", .index = 1, .caption = animal.windfall, .rect = inColumn(kRatingRow, kRightColumn),
         .tabIndex = 4, .backColor = kLightYellow, .foreColor = kOlive, .font = mingBold(12),
         .alignment = Alignment::Centre},
        {.name = "Label4", .caption = animal.text, .rect = {1560, 0, 3135, 1815}, .tabIndex = 5,
         .backColor = kLightOrange, .foreColor = kDarkOrange},
    }};
}

constexpr std::array<CommandButton, 1> kPageButtons{{
    {.name = "Command1", .caption = "回首頁", .rect = {0, 2640, 4695, 375}, .tabIndex = 0},
}};

constexpr std::array<std::array<Label, kPageLabelCount>, kAnimals.size()> makePageLabels()
{
    std::array<std::array<Label, kPageLabelCount>, kAnimals.size()> labels{};
    for (std::size_t i = 0; i < kAnimals.size(); ++i)
        labels[i] = pageLabels(kAnimals[i]);
    return labels;
}

constexpr auto kPageLabels = makePageLabels();

constexpr Form pageForm(std::size_t i)
{
    return Form{
        .name = kAnimals[i].page,
        .caption = kAnimals[i].name,
        .client = kPageClient,
        .startUpPosition = StartUpPosition::CentreScreen,
        .backColor = kLightOrange,
        .picture = kAnimals[i].picture,
        .labels = kPageLabels[i],
        .buttons = kPageButtons,
    };
}

// ---- The forms and their routes. -------------------------------------------

constexpr std::array<Form, 1 + kAnimals.size()> makeForms()
{
    std::array<Form, 1 + kAnimals.size()> forms{};
    forms[0] = chooserForm(kChooser, "生肖", kChooserButtons);
    for (std::size_t i = 0; i < kAnimals.size(); ++i)
        forms[1 + i] = pageForm(i);
    return forms;
}

constexpr auto kForms = makeForms();

// Each chooser button shows its page before the chooser hides, and every
// page's "回首頁" hides it and goes home.
constexpr std::array<Route, 2 * kAnimals.size()> makeRoutes()
{
    std::array<Route, 2 * kAnimals.size()> routes{};
    for (std::size_t i = 0; i < kAnimals.size(); ++i) {
        routes[2 * i] = showThenHide(kChooser, kAnimals[i].button, kAnimals[i].page);
        routes[2 * i + 1] = hideThenShow(kAnimals[i].page, "Command1", kHomeMenu);
    }
    return routes;
}

constexpr auto kRoutes = makeRoutes();

}  // namespace

FormSet formSet()
{
    return FormSet{kForms, kRoutes};
}

}  // namespace vellimor::zodiac
