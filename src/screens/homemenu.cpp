// SPDX-License-Identifier: MIT
#include "homemenu.h"

#include "colours.h"

#include <array>

namespace vellimor {
namespace {

constexpr std::array<Label, 4> kLabels{{
    {.name = "Label1", .caption = "Vellimor", .rect = {0, 0, 4695, 855}, .tabIndex = 0,
     .backColor = kBlack, .foreColor = kWhite, .font = mingBold(39.75), .alignment = Alignment::Centre},
    // The credit lines set no colour and no font: they sit on the bare form.
    {.name = "Label2", .caption = "製作者:晨曦資訊研究小組", .rect = {0, 2280, 4695, 255}, .tabIndex = 5},
    {.name = "Label3", .caption = "林雅婷、陳冠宇、張書豪、黃佩君", .rect = {0, 2520, 2775, 255}, .tabIndex = 6},
    {.name = "Label4", .caption = "指導老師吳明哲", .rect = {2880, 2400, 1815, 615}, .tabIndex = 7,
     .font = mingBold(12)},
}};

// The tab order is not top to bottom: 心理測驗, 離開, 生肖分析, 星座運勢.
constexpr std::array<CommandButton, 4> kButtons{{
    {.name = "Command0", .caption = "心理測驗", .rect = {0, 840, 4695, 495}, .tabIndex = 1,
     .font = mingBold(20.25), .style = ButtonStyle::Graphical, .backColor = kLightCyan},
    {.name = "Command2", .caption = "離開", .rect = {0, 1800, 4695, 495}, .tabIndex = 2,
     .font = mingBold(20.25), .style = ButtonStyle::Graphical, .backColor = kLightCyan},
    {.name = "Command3", .caption = "生肖分析", .rect = {0, 1320, 2295, 495}, .tabIndex = 3,
     .font = mingBold(20.25), .style = ButtonStyle::Graphical, .backColor = kLightCyan},
    {.name = "Command1", .caption = "星座運勢", .rect = {2280, 1320, 2415, 495}, .tabIndex = 4,
     .font = mingBold(20.25), .style = ButtonStyle::Graphical, .backColor = kLightCyan},
}};

constexpr std::array<Form, 1> kForms{{
    {.name = kHomeMenu, .caption = "首頁", .client = {60, 345, 4695, 3135},
     .startUpPosition = StartUpPosition::CentreScreen, .labels = kLabels, .buttons = kButtons},
}};

// The entries into the three amusements, named by their first forms, and
// the end of the program.
constexpr std::array<Route, 4> kRoutes{{
    hideThenShow(kHomeMenu, "Command0", "Form0"),   // 心理測驗: the first question
    hideThenShow(kHomeMenu, "Command1", "Form66"),  // 星座運勢: the sign chooser
    hideThenShow(kHomeMenu, "Command3", "Form65"),  // 生肖分析: the animal chooser
    endRoute(kHomeMenu, "Command2"),                // 離開
}};

}  // namespace

FormSet homeMenu()
{
    return FormSet{kForms, kRoutes};
}

}  // namespace vellimor
