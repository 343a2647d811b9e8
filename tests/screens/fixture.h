// SPDX-License-Identifier: MIT
// A small catalogue of made-up forms that exercises the screen model and
// the route shapes without depending on any amusement's forms.
#pragma once

#include "screens/catalogue.h"

#include <array>

namespace vellimor::test::fixture {

inline constexpr OleColor kRed{0x000000FFu};
inline constexpr OleColor kWhite{0x00FFFFFFu};
inline constexpr OleColor kBlack{0x00000000u};

// FixA: a label and five buttons; the tab order is not the order of the
// buttons' names.
inline constexpr std::array<Label, 1> kLabelsA{{
    {.name = "Label1", .caption = "甲", .rect = {120, 120, 2000, 300}, .tabIndex = 0},
}};
inline constexpr std::array<CommandButton, 5> kButtonsA{{
    {.name = "Command1", .caption = "往乙", .rect = {120, 480, 2000, 300}, .tabIndex = 1},
    {.name = "Command2", .caption = "往丙", .rect = {120, 840, 2000, 300}, .tabIndex = 2},
    {.name = "Command3", .caption = "結束", .rect = {120, 1200, 2000, 300}, .tabIndex = 3},
    {.name = "Command4", .caption = "無", .rect = {120, 1560, 2000, 300}, .tabIndex = 5},
    {.name = "Command5", .caption = "往乙", .rect = {2200, 480, 600, 300}, .tabIndex = 4},
}};
inline constexpr std::array<CommandButton, 1> kButtonsB{{
    {.name = "Command1", .caption = "回甲", .rect = {120, 120, 2000, 300}, .tabIndex = 0},
}};
inline constexpr std::array<CommandButton, 2> kButtonsC{{
    {.name = "Command1", .caption = "回甲", .rect = {120, 120, 2000, 300}, .tabIndex = 1},
    {.name = "Command2", .caption = "結束", .rect = {120, 480, 2000, 300}, .tabIndex = 0},
}};

inline constexpr std::array<Form, 4> kForms{{
    {.name = "Form00", .caption = "首", .client = {60, 345, 3000, 2100}, .startUpPosition = StartUpPosition::CentreScreen,
     .labels = kLabelsA, .buttons = kButtonsA},
    {.name = "FixB", .caption = "乙", .client = {60, 345, 2400, 900}, .startUpPosition = StartUpPosition::CentreScreen,
     .backColor = kRed, .buttons = kButtonsB},
    {.name = "FixC", .caption = "丙", .client = {60, 345, 2400, 900}, .startUpPosition = StartUpPosition::CentreScreen,
     .buttons = kButtonsC},
    // Placed by its stored client position, not centred.
    {.name = "FixD", .caption = "丁", .client = {1500, 900, 2400, 900}, .buttons = kButtonsB},
}};

inline constexpr std::array<Route, 8> kRoutes{{
    hideThenShow("Form00", "Command1", "FixB"),
    showThenHide("Form00", "Command2", "FixC"),
    endRoute("Form00", "Command3"),
    hideThenShow("Form00", "Command5", "FixD"),
    hideThenShow("FixB", "Command1", "Form00"),
    hideThenShow("FixD", "Command1", "Form00"),
    showThenHide("FixC", "Command1", "Form00"),
    endRoute("FixC", "Command2"),
}};

inline const Catalogue& catalogue()
{
    static const std::array<FormSet, 1> sets{{{kForms, kRoutes}}};
    static const Catalogue result(sets);
    return result;
}

}  // namespace vellimor::test::fixture
