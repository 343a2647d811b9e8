// SPDX-License-Identifier: MIT
// The personality test's questions: the first question form Form0, the nine
// groups of four question forms Form1 to Form36, the remark forms Form128 to
// Form131 on two detours, and every route between them, from the home menu's
// "心理測驗" to the personality result that the last answer picks.
//
// Every question form is the same window: a light-yellow form with the
// question in a light-orange box and four answer buttons under it, answers A
// to D from top to bottom. A form gives only its question, its four answer
// captions, the text colour of its group and the few things it does
// differently. Where an answer leads follows from the button's place, never
// from the letter in its caption.
#include "questionnaire.h"

#include "screens/colours.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vellimor::questionnaire {
namespace {

// ---------------------------------------------------------------------------
// The question-form window

constexpr std::string_view kTestCaption = "心理測驗";
constexpr TwipRect kTestClient{60, 345, 4680, 3195};
constexpr OleColor kPeach{0x00C0E0FFu};  // the question's and the remark's box

constexpr Font kQuestionFont = mingBold(15.75);
constexpr Font kAnswerFont = mingBold(12);

// The question's text colour is the same on the forms of one group and tells
// the groups apart.
constexpr OleColor kQ0 = kRed;
constexpr OleColor kG1{0x00FF0000u};  // blue
constexpr OleColor kG2{0x008080FFu};  // light red
constexpr OleColor kG3{0x00C0C000u};  // dark cyan
constexpr OleColor kG4{0x00FF8080u};  // light blue
constexpr OleColor kG5{0x00008000u};  // green
constexpr OleColor kG6{0x00004080u};  // brown
constexpr OleColor kG7{0x00800080u};  // purple
constexpr OleColor kG8{0x000080FFu};  // orange
constexpr OleColor kG9{0x00808080u};  // grey

// Answers by place, from the top.
enum Answer : int { A, B, C, D };
constexpr std::array<std::string_view, 4> kAnswerButtons{"Command1", "Command2", "Command3", "Command4"};
constexpr std::array<int, 4> kAnswerTops{960, 1560, 2160, 2760};
// The tab order starts at B and ends at A, so a new question form has the
// focus on B.
constexpr std::array<int, 4> kAnswerTabIndexes{4, 1, 2, 3};

// What a question form may do differently from the others.
struct Departures {
    bool centredQuestion = false;       // the question stands centred in its box
    double answerBPoints = 12;          // a smaller answer B
    bool questionFromFormFont = false;  // the form sets the question's font, the label none
};

struct QuestionForm {
    std::string_view name;
    std::optional<Font> font;
    std::array<Label, 1> labels;
    std::array<CommandButton, 4> buttons;
};

// A question form from its question, its answer captions A to D (every one
// with its leading and trailing ideographic spaces, which line the letters up
// in one column) and its group colour.
constexpr QuestionForm question(std::string_view name, OleColor group, std::string_view text,
                                std::array<std::string_view, 4> answers, Departures departures = {})
{
    QuestionForm form{.name = name};
    if (departures.questionFromFormFont)
        form.font = kQuestionFont;
    form.labels[0] = Label{
        .name = "Label1",
        .caption = text,
        .rect = {120, 120, 4455, 735},
        .tabIndex = 0,
        .backColor = kPeach,
        .foreColor = group,
        .font = departures.questionFromFormFont ? std::nullopt : std::optional<Font>(kQuestionFont),
        .alignment = departures.centredQuestion ? std::optional(Alignment::Centre) : std::nullopt,
    };
    for (int i = A; i <= D; ++i) {
        form.buttons[std::size_t(i)] = CommandButton{
            .name = kAnswerButtons[std::size_t(i)],
            .caption = answers[std::size_t(i)],
            .rect = {120, kAnswerTops[std::size_t(i)], 4455, 375},
            .tabIndex = kAnswerTabIndexes[std::size_t(i)],
            .font = i == B ? mingBold(departures.answerBPoints) : kAnswerFont,
        };
    }
    return form;
}

// ---------------------------------------------------------------------------
// The questions, Form0 to Form36: Form0 alone, then the groups G1 to G9 of
// four forms each.

constexpr std::array<QuestionForm, 37> kQuestions{{
    // The one question that stands centred.
    question("Form0", kQ0, "Ｑ０）你有多相信心理測驗？",
             {"Ａ）\u3000０％～２５％", "Ｂ）２６％～５０％", "Ｃ）５１％～７５％", "\u3000Ｄ）７６％～１００％"},
             {.centredQuestion = true}),
    // G1
    question("Form1", kG1, "Ｑ１）地上看到錢你會怎做？",
             {"Ａ）撿起來獨吞", "Ｂ）告訴其他人", "Ｃ）送到警察局", "Ｄ）不會去理它"}),
    question("Form2", kG1, "Ｑ２）你覺得時間過得快嗎？",
             {"Ａ）過的相當快", "Ｂ）過的非常慢", "Ｃ）普普通通的", "Ｄ）沒什麼感覺"}),
    question("Form3", kG1, "Ｑ３）迎面走向你一個討厭的人，你會？",
             {"Ａ）若無其事的走過去", "Ｂ）故意去瞪對方一眼", "Ｃ）迎面和對方打招呼", "Ｄ）停下腳步和他聊天"}),
    question("Form4", kG1, "Ｑ４）朋友和家人誰較重要？",
             {"Ａ）家人較重要", "Ｂ）朋友較重要", "Ｃ）都一樣重要", "Ｄ）都不重要啦"}),
    // G2
    question("Form5", kG2, "Ｑ５）看到他人鬥毆時，你會？",
             {"Ａ）在旁觀看", "Ｂ）找人勸說", "Ｃ）逃離現場", "Ｄ）慫恿鼓動"},
             {.answerBPoints = 11.25}),
    question("Form6", kG2, "Ｑ６）哪一個形狀讓你看比較順眼？",
             {"Ａ）圓形", "Ｂ）方形", "\u3000Ｃ）三角形", "Ｄ）星形"}),
    question("Form7", kG2, "Ｑ７）電視上出現親熱鏡頭，你會怎麼辦？",
             {"Ａ）繼續看下去", "Ｂ）轉到別台去", "Ｃ）找別人陪看", "Ｄ）把電視關掉"}),
    // The third answer's caption repeats the letter Ｄ; by its place it is
    // answer C all the same.
    question("Form8", kG2, "Ｑ８）你覺得什麼最能表達情意？",
             {"\u3000Ａ）巧克力", "Ｂ）花束", "Ｄ）手帕", "Ｄ）領帶"}),
    // G3
    question("Form9", kG3, "Ｑ９）你認為買樂透的人，他們是抱著何種心態？",
             {"Ａ）『一券在手，希望無窮』", "Ｂ）他們是在做善事，在捐錢", "Ｃ）遊手好閒，整天做白日夢", "Ｄ）是追隨著社會的潮流走向"}),
    question("Form10", kG3, "Ｑ１０）活到這把年紀，你還會繼續去看卡通嗎？",
             {"Ａ）經常", "Ｂ）偶爾", "Ｃ）極少", "\u3000\u3000\u3000Ｄ）從來都不看"}),
    question("Form11", kG3, "Ｑ１１）當你正要出門，可是天上有烏雲，此時你會？",
             {"Ａ）改天再出去", "Ｂ）帶雨傘出去", "\u3000\u3000Ｃ）管他三七二十一", "\u3000\u3000\u3000Ｄ）先穿好雨衣在出去"}),
    question("Form12", kG3, "Ｑ１２）你認為以下哪一種運動能幫你紓解壓力？",
             {"Ａ）打球", "Ｂ）跑步", "Ｃ）游泳", "Ｄ）睡覺"}),
    // G4
    question("Form13", kG4, "Ｑ１３）假如可以選擇自己住的地方，你會想住哪？",
             {"Ａ）科技發達的台北", "Ｂ）治安差勁的台中", "Ｃ）清幽安閒的台東", "Ｄ）人情濃厚的台南"}),
    question("Form14", kG4, "Ｑ１４）你比較想住在下列的哪一個國家呢？",
             {"Ａ）美國", "Ｂ）日本", "Ｃ）台灣", "Ｄ）大陸"}),
    question("Form15", kG4, "Ｑ１５）你覺得你的夢想是…？",
             {"Ａ）遙不可及，永遠不可能達成", "Ｂ）天下無難事，努力就可實現", "Ｃ）唾手可得，甚至完成了夢想", "Ｄ）哀呀～我現在一個夢想沒有"},
             {.questionFromFormFont = true}),
    question("Form16", kG4, "Ｑ１６）一天當中你最喜歡哪一個時段？",
             {"Ａ）清晨", "Ｂ）凌晨", "Ｃ）中午", "Ｄ）黃昏"},
             {.answerBPoints = 11.25}),
    // G5
    question("Form17", kG5, "Ｑ１７）你覺得周圍有人在忌妒著你嗎？",
             {"Ａ）不會", "\u3000\u3000\u3000\u3000\u3000\u3000Ｂ）會，但是只有少數", "\u3000\u3000\u3000\u3000\u3000\u3000Ｃ）會，而且非常多人", "\u3000\u3000\u3000\u3000\u3000\u3000Ｄ）大家都在忌妒著我"}),
    question("Form18", kG5, "Ｑ１８）你會覺得有人想陷害你嗎？",
             {"Ａ）不會", "\u3000\u3000\u3000\u3000\u3000\u3000Ｂ）會，但是只有少數", "\u3000\u3000\u3000\u3000\u3000\u3000Ｃ）會，而且非常多人", "\u3000\u3000\u3000\u3000\u3000\u3000Ｄ）大家都想要陷害我"}),
    // Only answer A leads on (see isDeadAnswer).
    question("Form19", kG5, "Ｑ１９）請問你現在是什麼動物？",
             {"Ａ）人類", "Ｂ）猩猩", "Ｃ）猴子", "Ｄ）狒狒"}),
    question("Form20", kG5, "Ｑ２０）你認為身邊的敵人很多嗎？",
             {"Ａ）不會", "\u3000\u3000\u3000\u3000\u3000\u3000Ｂ）會，而且非常多人", "\u3000\u3000\u3000\u3000\u3000\u3000Ｃ）會，但是只有少數", "\u3000\u3000\u3000\u3000\u3000Ｄ）我身邊全都敵人"}),
    // G6
    question("Form21", kG6, "Ｑ２１）再你眼前出現一隻蟑螂，你會採取什麼動作？",
             {"Ａ）自己動手殺了他", "Ｂ）呼叫別人來殺他", "Ｃ）會趕快逃離現場", "Ｄ）若無其事的樣子"}),
    question("Form22", kG6, "Ｑ２２）颱風來了，你的心態會是？",
             {"Ａ）ＹＡ～又可以放假", "Ｂ）那些果農真是可憐", "Ｃ）趕緊做好防颱措施", "Ｄ）颱風來乾我屁事呀"}),
    question("Form23", kG6, "Ｑ２３）地震發生後，你會？",
             {"Ａ）馬上看電視，看受災戶", "Ｂ）趕快去避難，以免餘震", "\u3000\u3000Ｃ）若無其事，繼續做事情\u3000\u3000", "Ｄ）假裝不知道，然後睡覺"}),
    question("Form24", kG6, "Ｑ２４）你認為誰最該死？",
             {"Ａ）強盜犯", "Ｂ）強姦犯", "Ｃ）殺人犯", "Ｄ）綁架犯"}),
    // G7
    question("Form25", kG7, "Ｑ２５）多年不見的朋友，你會選擇何種方式溝通？",
             {"Ａ）電話溝通", "Ｂ）電腦網路", "Ｃ）手寫信件", "Ｄ）當場會面"}),
    question("Form26", kG7, "Ｑ２６）對於親眼看到科學無法解釋的現象，你認為是？",
             {"Ａ）可能是有鬼神的存在吧", "Ｂ）這絕對是妖孽在作祟…", "Ｃ）現在在的科技還不發達", "Ｄ）一定是我眼花，看錯了"}),
    // Only answer A leads on (see isDeadAnswer).
    question("Form27", kG7, "Ｑ２７）你住哪？",
             {"Ａ）地球", "Ｂ）火星", "Ｃ）土星", "Ｄ）木星"}),
    question("Form28", kG7, "Ｑ２８）你曾在游泳池大小便過嗎？",
             {"Ａ）只有小便", "Ｂ）只有大便", "Ｃ）兩者皆有", "Ｄ）兩者皆無"}),
    // G8
    question("Form29", kG8, "Ｑ２９）你的朋友多不多、熟不熟？",
             {"Ａ）很多而且都很熟", "Ｂ）很多可是都不熟", "Ｃ）很少可是都很熟", "Ｄ）不多而且也不熟"}),
    question("Form30", kG8, "Ｑ３０）不慎重感冒，你最想要…？",
             {"Ａ）安靜的休息", "Ｂ）朋友的關懷", "Ｃ）家人的溫暖", "Ｄ）情人的陪伴"}),
    question("Form31", kG8, "Ｑ３１）你對於手機有什麼看法？",
             {"Ａ）手機很方便，可以跟朋友聊天", "Ｂ）手機是以後要工作才會用到的", "Ｃ）幹麻要手機，反正有電話就好", "Ｄ）用不到啦！反正沒人會打給我"}),
    question("Form32", kG8, "Ｑ３２）如果你的朋友把你的秘密說出去，當下你會…？",
             {"Ａ）絕交，在也不說話", "Ｂ）憤怒，且責怪對方", "Ｃ）原諒，並寬恕對方", "Ｄ）當作沒發生過事情"}),
    // G9
    question("Form33", kG9, "Ｑ３３）你最喜歡看到別人有什麼表情？",
             {"Ａ）喜", "Ｂ）怒", "Ｃ）哀", "Ｄ）樂"}),
    question("Form34", kG9, "Ｑ３４）你會向高利貸借錢嗎？",
             {"Ａ）會，反正只要有環錢就好", "Ｂ）不會，除非是逼不得已的", "Ｃ）絕對不會，打死都不借錢", "Ｄ）其他………………………"}),
    question("Form35", kG9, "Ｑ３５）誰會在你有困難的時候，第一個對你伸出援手？",
             {"Ａ）家人", "Ｂ）朋友", "Ｃ）伴侶", "Ｄ）其他"}),
    question("Form36", kG9, "Ｑ３６）當在語言不通的國家，又想買東西時，你會怎做？",
             {"Ａ）比手畫腳", "Ｂ）請人幫忙", "Ｃ）放棄不買", "Ｄ）亂說一通"}),
}};

constexpr bool isNumberedForm(std::string_view name, int number)
{
    std::string_view digits = name.substr(4);
    if (name.substr(0, 4) != "Form" || digits.empty() || (digits.size() > 1 && digits[0] == '0'))
        return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value == number;
}

constexpr bool questionsInOrder()
{
    for (std::size_t i = 0; i < kQuestions.size(); ++i) {
        if (!isNumberedForm(kQuestions[i].name, int(i)))
            return false;
    }
    return true;
}
static_assert(questionsInOrder(), "the question forms stand in the order of their numbers");

// ---------------------------------------------------------------------------
// The remark forms: one remark in large type on the way to the next question.

struct RemarkForm {
    std::string_view name;
    std::array<Label, 1> labels;
    std::array<CommandButton, 1> buttons;
};

constexpr RemarkForm remark(std::string_view name, std::string_view text, OleColor colour)
{
    return RemarkForm{
        .name = name,
        .labels = {{{.name = "Label1", .caption = text, .rect = {120, 360, 4455, 1095}, .tabIndex = 0,
                     .backColor = kPeach, .foreColor = colour, .font = mingBold(54.75)}}},
        .buttons = {{{.name = "Command4", .caption = "前往下題", .rect = {120, 2040, 4455, 375}, .tabIndex = 1,
                      .font = kAnswerFont}}},
    };
}

constexpr std::array<RemarkForm, 4> kRemarks{{
    remark("Form128", "你真勇敢", kG3),
    remark("Form129", "你很誠實", kG7),
    remark("Form130", "你很誠實", kG7),
    remark("Form131", "你很誠實", kG7),
}};

// ---------------------------------------------------------------------------
// Where an answer leads

// The result table: the last question's form and answer pick the personality
// result.
constexpr std::array<std::array<std::string_view, 4>, 4> kResults{{
    {"Form57", "Form59", "Form61", "Form63"},  // Form33
    {"Form57", "Form58", "Form59", "Form60"},  // Form34
    {"Form61", "Form62", "Form63", "Form64"},  // Form35
    {"Form58", "Form60", "Form62", "Form64"},  // Form36
}};

// The answer rule: letter k on Form0 shows the k-th form of G1; letter k on
// any form of a group shows the k-th form of the next group, whichever form
// of the group asked; the last group hands over to the result table.
constexpr std::string_view nextForm(int form, Answer answer)
{
    if (form == 0)
        return kQuestions[std::size_t(1 + answer)].name;
    const int group = (form + 3) / 4;
    if (group < 9)
        return kQuestions[std::size_t(4 * group + 1 + answer)].name;
    return kResults[std::size_t(form - 33)][std::size_t(answer)];
}

// Answers that pass a remark form on their way; the remark form then shows
// the form the answer rule names.
struct Detour {
    int form;
    Answer answer;
    std::string_view remark;
};
constexpr std::array<Detour, 4> kDetours{{
    {13, B, "Form128"},  // the city with poor public safety: "you are brave"
    {28, A, "Form129"},  // the three confessions: "you are honest"
    {28, B, "Form130"},
    {28, C, "Form131"},
}};

// "What animal are you now" and "where do you live" take only the first
// answer seriously: the other three are jokes without a route, and pressing
// them does nothing.
constexpr bool isDeadAnswer(int form, Answer answer)
{
    return (form == 19 || form == 27) && answer != A;
}

constexpr std::string_view answerTarget(int form, Answer answer)
{
    for (const Detour& detour : kDetours) {
        if (detour.form == form && detour.answer == answer)
            return detour.remark;
    }
    return nextForm(form, answer);
}

constexpr std::size_t liveAnswerCount()
{
    std::size_t count = 0;
    for (int form = 0; form < int(kQuestions.size()); ++form) {
        for (int letter = A; letter <= D; ++letter)
            count += isDeadAnswer(form, Answer(letter)) ? 0 : 1;
    }
    return count;
}

// Every answer that has a route, and each remark form's "前往下題".
constexpr std::size_t kRouteCount = liveAnswerCount() + kDetours.size();

constexpr std::array<Route, kRouteCount> makeRoutes()
{
    std::array<Route, kRouteCount> routes{};
    std::size_t n = 0;
    for (int form = 0; form < int(kQuestions.size()); ++form) {
        for (int letter = A; letter <= D; ++letter) {
            const Answer answer = Answer(letter);
            if (isDeadAnswer(form, answer))
                continue;
            routes[n++] = hideThenShow(kQuestions[std::size_t(form)].name, kAnswerButtons[std::size_t(answer)],
                                       answerTarget(form, answer));
        }
    }
    for (const Detour& detour : kDetours)
        routes[n++] = hideThenShow(detour.remark, "Command4", nextForm(detour.form, detour.answer));
    return routes;
}

constexpr std::array<Route, kRouteCount> kRoutes = makeRoutes();

constexpr bool everyRouteFilled()
{
    for (const Route& route : kRoutes) {
        if (route.form.empty())
            return false;
    }
    return true;
}
static_assert(everyRouteFilled(), "every route row is filled");

// ---------------------------------------------------------------------------
// The forms

constexpr Form testForm(std::string_view name, std::optional<Font> font, std::span<const Label> labels,
                        std::span<const CommandButton> buttons)
{
    return Form{
        .name = name,
        .caption = kTestCaption,
        .client = kTestClient,
        .startUpPosition = StartUpPosition::CentreScreen,
        .backColor = kLightYellow,
        .font = font,
        .labels = labels,
        .buttons = buttons,
    };
}

constexpr std::array<Form, kQuestions.size() + kRemarks.size()> makeForms()
{
    std::array<Form, kQuestions.size() + kRemarks.size()> forms{};
    std::size_t n = 0;
    for (const QuestionForm& form : kQuestions)
        forms[n++] = testForm(form.name, form.font, form.labels, form.buttons);
    for (const RemarkForm& form : kRemarks)
        forms[n++] = testForm(form.name, std::nullopt, form.labels, form.buttons);
    return forms;
}

constexpr std::array<Form, kQuestions.size() + kRemarks.size()> kForms = makeForms();

}  // namespace

FormSet questions()
{
    return FormSet{kForms, kRoutes};
}

}  // namespace vellimor::questionnaire
