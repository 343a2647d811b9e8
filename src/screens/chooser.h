// SPDX-License-Identifier: MIT
// The chooser window that the sign chooser and the animal chooser share:
// twelve buttons of the standard look in a grid of three columns and four
// rows, filled row by row in tab order. Neither the buttons nor the form set
// a font, so the captions take the user-interface font. Neighbouring buttons
// overlap by 15 twips, and the grid covers the client area exactly.
#pragma once

#include "model.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vellimor {

inline constexpr int kChooserColumns = 3;
inline constexpr int kChooserRows = 4;
inline constexpr int kChooserButtonWidth = 1575;
inline constexpr int kChooserButtonHeight = 375;
// Each column and row starts 15 twips before its neighbour ends.
inline constexpr int kChooserColumnStep = 1560;
inline constexpr int kChooserRowStep = 360;
inline constexpr TwipRect kChooserClient{60, 345, 4695, 1455};
static_assert((kChooserColumns - 1) * kChooserColumnStep + kChooserButtonWidth == kChooserClient.width
                  && (kChooserRows - 1) * kChooserRowStep + kChooserButtonHeight == kChooserClient.height,
              "the grid covers the chooser's client area exactly");

// The chooser's buttons, one for each entry in grid order; button and
// caption name the entry's members that hold the button's name and caption.
template<typename Entry, std::size_t N>
constexpr std::array<CommandButton, N> chooserGrid(const std::array<Entry, N>& entries,
                                                   std::string_view Entry::*button, std::string_view Entry::*caption)
{
    static_assert(N == std::size_t(kChooserColumns * kChooserRows), "a chooser fills its whole grid");
    std::array<CommandButton, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        const int column = int(i) % kChooserColumns;
        const int row = int(i) / kChooserColumns;
        buttons[i] = CommandButton{
            .name = entries[i].*button,
            .caption = entries[i].*caption,
            .rect = {column * kChooserColumnStep, row * kChooserRowStep, kChooserButtonWidth, kChooserButtonHeight},
            .tabIndex = int(i),
        };
    }
    return buttons;
}

// The chooser form itself: centred on the screen, in the button-face colour.
constexpr Form chooserForm(std::string_view name, std::string_view caption, std::span<const CommandButton> buttons)
{
    return Form{
        .name = name,
        .caption = caption,
        .client = kChooserClient,
        .startUpPosition = StartUpPosition::CentreScreen,
        .buttons = buttons,
    };
}

}  // namespace vellimor
