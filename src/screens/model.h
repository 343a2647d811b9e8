// SPDX-License-Identifier: MIT
// The screen model: what a form description is made of.
//
// Every screen of the program is a Form: a constant value that lists the
// window's caption, client rectangle, colours, font and picture, and its
// labels and command buttons with all their properties. The subsystems
// (questionnaire, star signs, zodiac, home menu) hold their forms as
// constexpr tables of these types; FormWindow (formwindow.h) is the one
// builder that turns any Form into a top-level window, and FormTable
// (formtable.h) owns the windows and runs the Click routes (Route) that
// connect one form to the next.
//
// Units and conventions are those of the descriptions themselves:
// rectangles in twips (1440 to the inch), colours as OLE colours
// (&H00BBGGRR&, top bit set for a system colour), fonts as face, points,
// weight and character set. A property left unset (std::nullopt or an empty
// view) takes the default the screen model gives it when the window is
// built or painted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellimor {

// An OLE colour: &H00BBGGRR& for a plain colour, or a system colour when the
// top bit is set (the low byte then numbers the system colour).
struct OleColor {
    std::uint32_t value = 0;

    constexpr bool isSystem() const { return (value & 0x80000000u) != 0; }
    constexpr int red() const { return int(value & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int((value >> 16) & 0xFF); }
    friend constexpr bool operator==(OleColor, OleColor) = default;
};

// The two system colours the descriptions rely on, both resolved from the
// user's palette each time something is painted.
inline constexpr OleColor kButtonFace{0x8000000Fu};
inline constexpr OleColor kButtonText{0x80000012u};

// A font as a description states it. Descriptions only ever set the Ming
// face in bold with the Big5 character set; the size varies.
struct Font {
    std::string_view face;
    double points = 0;
    int weight = 400;
    int charset = 0;
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

inline constexpr std::string_view kMingFace = "新細明體";
inline constexpr int kWeightBold = 700;
inline constexpr int kCharsetBig5 = 136;

constexpr Font mingBold(double points)
{
    return Font{kMingFace, points, kWeightBold, kCharsetBig5};
}

// A rectangle in twips. For a control it is measured from the client area's
// top-left corner; for a form, left and top are the screen position of the
// client area (used only without StartUpPosition) and width and height the
// client area's size when first shown.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const TwipRect&, const TwipRect&) = default;
};

// A button's Style, a label's Alignment and a form's StartUpPosition keep
// the numbers that a description states them by, which are also what
// `vellimor-inspect describe` prints.
enum class ButtonStyle : int {
    Standard = 0,   // the system's button colours
    Graphical = 1,  // the face painted in the button's own backColor
};

enum class Alignment : int {
    Left = 0,    // every line starts at the box's left edge
    Centre = 2,  // every line centred between the box's left and right edges
};

enum class StartUpPosition : int {
    CentreScreen = 2,  // the whole window centred on the screen at first show
};

struct CommandButton {
    std::string_view name;
    std::string_view caption;
    TwipRect rect;
    int tabIndex = 0;
    std::optional<Font> font;           // unset: the form's font, else the UI font
    std::optional<ButtonStyle> style;   // unset: the standard look
    std::optional<OleColor> backColor;  // face colour in graphical style only
};

struct Label {
    std::string_view name;
    std::optional<int> index;  // set only on members of a control array
    std::string_view caption;
    TwipRect rect;
    int tabIndex = 0;
    std::optional<OleColor> backColor;  // unset: the button-face colour
    std::optional<OleColor> foreColor;  // unset: the button-text colour
    std::optional<Font> font;           // unset: the form's font, else the UI font
    std::optional<Alignment> alignment;  // unset: every line from the left
};

struct Form {
    std::string_view name;
    std::string_view caption;
    TwipRect client;
    // Unset: the client area opens at the client rectangle's left and top.
    std::optional<StartUpPosition> startUpPosition;
    std::optional<OleColor> backColor;  // unset: the button-face colour
    std::optional<Font> font;           // taken by controls that set none
    std::string_view picture;           // asset path of a bitmap ("assets/....bmp"), or empty
    std::span<const Label> labels;
    std::span<const CommandButton> buttons;
};

// The three shapes of a Click route.
enum class RouteShape {
    HideThenShow,  // hide the button's own form, then show the target
    ShowThenHide,  // show the target, then hide the button's own form
    End,           // end the program
};

// One button's Click route, bound to the pair (form name, control name).
struct Route {
    std::string_view form;
    std::string_view control;
    RouteShape shape = RouteShape::HideThenShow;
    std::string_view target;  // empty for an end route
};

// A set of form descriptions with the Click routes of their buttons, as one
// part of the program hands them to the catalogue.
struct FormSet {
    std::span<const Form> forms;
    std::span<const Route> routes;
};

// Runs a route's navigation steps in the order its shape gives them. The
// form table runs the program's windows through it; anything else that
// drives windows by the routes (the benchmarks' bare floor) does the same.
template<typename Hide, typename Show, typename End>
void runRouteSteps(const Route& route, Hide&& hideOwnForm, Show&& showTarget, End&& endProgram)
{
    switch (route.shape) {
    case RouteShape::HideThenShow:
        hideOwnForm();
        showTarget();
        break;
    case RouteShape::ShowThenHide:
        showTarget();
        hideOwnForm();
        break;
    case RouteShape::End:
        endProgram();
        break;
    }
}

// Helpers that keep route tables short.
constexpr Route hideThenShow(std::string_view form, std::string_view control, std::string_view target)
{
    return Route{form, control, RouteShape::HideThenShow, target};
}
constexpr Route showThenHide(std::string_view form, std::string_view control, std::string_view target)
{
    return Route{form, control, RouteShape::ShowThenHide, target};
}
constexpr Route endRoute(std::string_view form, std::string_view control)
{
    return Route{form, control, RouteShape::End, {}};
}

}  // namespace vellimor
