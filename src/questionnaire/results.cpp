// SPDX-License-Identifier: MIT
// The end of the personality test: the eight personality results Form57 to
// Form64 and the four money-fortune results Form37 to Form40.
//
// Every result form has the same layout: the result text in white on a
// black box at the top, "重新測驗" and "關閉視窗" side by side below it. A
// personality result is white and adds a wide "觀看財運" button that lies
// over the bottom of its text box; a money-fortune result keeps the
// button-face colour and has no third button. The layout is stated once
// here; each form gives its caption, its text and its few departures.
#include "questionnaire.h"

#include "resulttexts.h"
#include "screens/colours.h"
#include "screens/homemenu.h"

#include <array>
#include <cstddef>

namespace vellimor::questionnaire {
namespace {

constexpr Font kTextFont = mingBold(12);
constexpr Font kButtonFont = mingBold(15.75);

// The client area every result form starts from; only the size counts on a
// centred form.
constexpr TwipRect kResultClient{60, 345, 4680, 4995};

constexpr TwipRect kTextBox{120, 120, 4335, 4095};
constexpr int kButtonTop = 4320;
constexpr int kCloseLeft = 2400;

// The result text. A form that carries the text font itself passes
// textFont = false, and the label then takes the form's font.
constexpr std::array<Label, 1> resultText(std::string_view text, bool textFont = true)
{
    return {{
        {.name = "Label1", .caption = text, .rect = kTextBox, .tabIndex = 0, .backColor = kBlack,
         .foreColor = kWhite, .font = textFont ? std::optional<Font>(kTextFont) : std::nullopt},
    }};
}

// "重新測驗" takes the focus first, then "關閉視窗", then (on a personality
// result) "觀看財運", which covers the bottom 495 twips of the text box.
constexpr std::array<CommandButton, 3> personalityButtons(int closeLeft = kCloseLeft)
{
    return {{
        {.name = "Command2", .caption = "重新測驗", .rect = {120, kButtonTop, 2055, 495}, .tabIndex = 1,
         .font = kButtonFont},
        {.name = "Command1", .caption = "關閉視窗", .rect = {closeLeft, kButtonTop, 2055, 495}, .tabIndex = 2,
         .font = kButtonFont},
        {.name = "Command3", .caption = "觀看財運", .rect = {120, 3720, 4335, 495}, .tabIndex = 3,
         .font = kButtonFont},
    }};
}

constexpr std::array<CommandButton, 2> fortuneButtons()
{
    const auto all = personalityButtons();
    return {{all[0], all[1]}};
}

constexpr Form personalityResult(std::string_view name, std::string_view caption, TwipRect client,
                                 std::span<const Label> labels, std::span<const CommandButton> buttons)
{
    return Form{.name = name, .caption = caption, .client = client, .startUpPosition = StartUpPosition::CentreScreen,
                .backColor = kWhite, .labels = labels, .buttons = buttons};
}

constexpr Form fortuneResult(std::string_view name, std::string_view caption, TwipRect client,
                             std::span<const Label> labels, std::span<const CommandButton> buttons)
{
    return Form{.name = name, .caption = caption, .client = client, .startUpPosition = StartUpPosition::CentreScreen,
                .labels = labels, .buttons = buttons};
}

// Form59 is not centred: its client area opens at its own left and top.
constexpr Form atItsOwnPlace(Form form)
{
    form.startUpPosition = std::nullopt;
    return form;
}

// Form39 sets the text font on the form and leaves its result text without one.
constexpr Form withTextFont(Form form)
{
    form.font = kTextFont;
    return form;
}

constexpr auto kPersonalityButtons = personalityButtons();
// On Form59 "關閉視窗" stands 120 twips further right.
constexpr auto kForm59Buttons = personalityButtons(2520);
constexpr auto kFortuneButtons = fortuneButtons();

constexpr auto kText57Label = resultText(kText57);
constexpr auto kText58Label = resultText(kText58);
constexpr auto kText59Label = resultText(kText59);
constexpr auto kText60Label = resultText(kText60);
constexpr auto kText61Label = resultText(kText61);
constexpr auto kText62Label = resultText(kText62);
constexpr auto kText63Label = resultText(kText63);
constexpr auto kText64Label = resultText(kText64);
constexpr auto kText37Label = resultText(kText37);
constexpr auto kText38Label = resultText(kText38);
constexpr auto kText39Label = resultText(kText39, false);
constexpr auto kText40Label = resultText(kText40);

// The left and top of a client rectangle matter only to Form59; the other
// forms keep theirs as they were laid out.
constexpr std::array<Form, 12> kForms{{
    personalityResult("Form57", "結果１", {7110, 4365, 4680, 4995}, kText57Label, kPersonalityButtons),
    personalityResult("Form58", "結果２", {5880, 2895, 4680, 4995}, kText58Label, kPersonalityButtons),
    atItsOwnPlace(personalityResult("Form59", "結果３", {4260, 3015, 4680, 4995}, kText59Label, kForm59Buttons)),
    personalityResult("Form60", "結果４", kResultClient, kText60Label, kPersonalityButtons),
    personalityResult("Form61", "結果５", kResultClient, kText61Label, kPersonalityButtons),
    personalityResult("Form62", "結果６", kResultClient, kText62Label, kPersonalityButtons),
    // 90 twips narrower than the others.
    personalityResult("Form63", "結果７", {60, 345, 4590, 4995}, kText63Label, kPersonalityButtons),
    personalityResult("Form64", "結果８", kResultClient, kText64Label, kPersonalityButtons),

    fortuneResult("Form37", "財運結果1", kResultClient, kText37Label, kFortuneButtons),
    // 135 twips narrower and 30 lower than the others.
    fortuneResult("Form38", "財運結果2", {60, 345, 4545, 4965}, kText38Label, kFortuneButtons),
    withTextFont(fortuneResult("Form39", "財運結果3", kResultClient, kText39Label, kFortuneButtons)),
    fortuneResult("Form40", "財運結果4", kResultClient, kText40Label, kFortuneButtons),
}};

// On a personality result "關閉視窗" ends the program, "重新測驗" goes back to
// the home menu and "觀看財運" shows its money-fortune result: Form(57 + j)
// leads to Form(37 + j div 2), so each money-fortune result serves two
// neighbours. "重新測驗" on a money-fortune result shows the home menu
// before it hides its own form, so that a window of the program stays on
// screen throughout.
constexpr std::array<std::string_view, 8> kPersonalityResults{"Form57", "Form58", "Form59", "Form60",
                                                             "Form61", "Form62", "Form63", "Form64"};
constexpr std::array<std::string_view, 4> kFortuneResults{"Form37", "Form38", "Form39", "Form40"};
constexpr std::size_t kRouteCount = 3 * kPersonalityResults.size() + 2 * kFortuneResults.size();

constexpr std::array<Route, kRouteCount> makeRoutes()
{
    std::array<Route, kRouteCount> routes{};
    std::size_t i = 0;
    for (std::size_t j = 0; j < kPersonalityResults.size(); ++j) {
        routes[i++] = endRoute(kPersonalityResults[j], "Command1");
        routes[i++] = hideThenShow(kPersonalityResults[j], "Command2", kHomeMenu);
        routes[i++] = hideThenShow(kPersonalityResults[j], "Command3", kFortuneResults[j / 2]);
    }
    for (std::string_view form : kFortuneResults) {
        routes[i++] = endRoute(form, "Command1");
        routes[i++] = showThenHide(form, "Command2", kHomeMenu);
    }
    return routes;
}

constexpr auto kRoutes = makeRoutes();

}  // namespace

FormSet results()
{
    return FormSet{kForms, kRoutes};
}

}  // namespace vellimor::questionnaire
