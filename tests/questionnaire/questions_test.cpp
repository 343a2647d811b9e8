// SPDX-License-Identifier: MIT
// The personality test's questions as a user meets them: where each answer
// leads, the detours through the remark forms, the answers that do nothing,
// the keyboard, the column of answer letters and the colours on screen.
#include "support/pixels.h"
#include "support/program.h"

#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// Indexed by an answer's place, 0 for A to 3 for D. The letters are plain ASCII because they also
// become part of gtest parameter names, where only ASCII letters, digits and underscores may
// stand; the captions themselves use fullwidth letters.
constexpr std::array<const char*, 4> kLetterNames{"A", "B", "C", "D"};

// Where each answer leads, by the answer's place from the top (A to D); an
// empty target is an answer without a route.
struct RouteRow {
    const char* form;
    // An entry without a route must be "" and not null: answersOf reads its first character and
    // the tests build a std::string from it.
    std::array<const char*, 4> shows;
};

// Within a group the target depends on the place alone, apart from a few rows. Form13 B passes
// through Form128 and Form28 A to C pass through Form129 to Form131, while Form19 and Form27 lead
// on from A only. That leaves 33 * 4 - 6 = 126 routed answers.
const RouteRow kQuestionRoutes[] = {
    {"Form0", {"Form1", "Form2", "Form3", "Form4"}},
    {"Form1", {"Form5", "Form6", "Form7", "Form8"}},
    {"Form2", {"Form5", "Form6", "Form7", "Form8"}},
    {"Form3", {"Form5", "Form6", "Form7", "Form8"}},
    {"Form4", {"Form5", "Form6", "Form7", "Form8"}},
    {"Form5", {"Form9", "Form10", "Form11", "Form12"}},
    {"Form6", {"Form9", "Form10", "Form11", "Form12"}},
    {"Form7", {"Form9", "Form10", "Form11", "Form12"}},
    {"Form8", {"Form9", "Form10", "Form11", "Form12"}},
    {"Form9", {"Form13", "Form14", "Form15", "Form16"}},
    {"Form10", {"Form13", "Form14", "Form15", "Form16"}},
    {"Form11", {"Form13", "Form14", "Form15", "Form16"}},
    {"Form12", {"Form13", "Form14", "Form15", "Form16"}},
    {"Form13", {"Form17", "Form128", "Form19", "Form20"}},
    {"Form14", {"Form17", "Form18", "Form19", "Form20"}},
    {"Form15", {"Form17", "Form18", "Form19", "Form20"}},
    {"Form16", {"Form17", "Form18", "Form19", "Form20"}},
    {"Form17", {"Form21", "Form22", "Form23", "Form24"}},
    {"Form18", {"Form21", "Form22", "Form23", "Form24"}},
    {"Form19", {"Form21", "", "", ""}},
    {"Form20", {"Form21", "Form22", "Form23", "Form24"}},
    {"Form21", {"Form25", "Form26", "Form27", "Form28"}},
    {"Form22", {"Form25", "Form26", "Form27", "Form28"}},
    {"Form23", {"Form25", "Form26", "Form27", "Form28"}},
    {"Form24", {"Form25", "Form26", "Form27", "Form28"}},
    {"Form25", {"Form29", "Form30", "Form31", "Form32"}},
    {"Form26", {"Form29", "Form30", "Form31", "Form32"}},
    {"Form27", {"Form29", "", "", ""}},
    {"Form28", {"Form129", "Form130", "Form131", "Form32"}},
    {"Form29", {"Form33", "Form34", "Form35", "Form36"}},
    {"Form30", {"Form33", "Form34", "Form35", "Form36"}},
    {"Form31", {"Form33", "Form34", "Form35", "Form36"}},
    {"Form32", {"Form33", "Form34", "Form35", "Form36"}},
};

// The result table: the last question's answer picks the personality result.
const RouteRow kResultRoutes[] = {
    {"Form33", {"Form57", "Form59", "Form61", "Form63"}},
    {"Form34", {"Form57", "Form58", "Form59", "Form60"}},
    {"Form35", {"Form61", "Form62", "Form63", "Form64"}},
    {"Form36", {"Form58", "Form60", "Form62", "Form64"}},
};

// Indexed by the form number minus 57, so Form57 carries the first caption and Form64 the last.
// The order must follow the form numbers.
const char* const kResultCaptions[] = {"結果１", "結果２", "結果３", "結果４",
                                       "結果５", "結果６", "結果７", "結果８"};

std::vector<std::string> questionForms()
{
    std::vector<std::string> names;
    // Both ends count, giving 37 names from Form0 to Form36. The Range(0, 37) that feeds
    // QuestionForm has to cover the same numbers.
    for (int n = 0; n <= 36; ++n)
        names.push_back("Form" + std::to_string(n));
    return names;
}

// Each of these names has seven characters and each question name at most six;
// IsTheTestWindowWithItsFiveControls tells the two kinds apart by that length.
const char* const kRemarkForms[] = {"Form128", "Form129", "Form130", "Form131"};

// Hides whatever is on screen and shows the named form alone.
void showAlone(Program& program, const std::string& name)
{
    // Jumps to a form without pressing the answers that lead to it. Hiding comes before showing
    // because the named form may itself be on screen: in the other order this loop would hide it
    // again.
    for (FormWindow* window : program.table().instances()) {
        if (window->isVisible())
            program.table().hide(*window);
    }
    program.table().show(name);
    settle();
}

// The window's buttons from top to bottom.
std::vector<FormButton*> byPlace(const FormWindow* window)
{
    std::vector<FormButton*> buttons = window->buttons();
    // Sorts a copy, so the window's own list keeps its order. Places come from the geometry and
    // not from names or captions, which is what lets a test speak of Form8's third button although
    // its caption carries the letter of the fourth.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const FormButton* a, const FormButton* b) { return a->geometry().top() < b->geometry().top(); });
    return buttons;
}

// The name of the answer button at a place (0 = A, the top one) on the form
// on screen.
std::string answerAt(Program& program, int place)
{
    FormWindow* window = program.visible();
    // An empty name stands for both failures, no form on screen and too few buttons. A remark form
    // has one button, so place 0 finds it and place 1 gives an empty name. Callers pass 0 or more,
    // since only the upper end is compared.
    if (!window)
        return {};
    const std::vector<FormButton*> buttons = byPlace(window);
    if (place >= int(buttons.size()))
        return {};
    return buttons[std::size_t(place)]->objectName().toStdString();
}

// An ASSERT needs a function returning void, and it leaves this helper only: the calling test runs
// on after a missing answer and then fails at its own check of the form on screen.
void pressAnswer(Program& program, int place)
{
    const std::string name = answerAt(program, place);
    ASSERT_FALSE(name.empty()) << "no answer " << kLetterNames[std::size_t(place)];
    program.click(name);
}

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB notation; the top
// byte is ignored. For example 0x00C0E0FF gives red 255, green 224, blue 192.
QColor ole(std::uint32_t bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

const QColor kLightYellow = ole(0x00C0FFFFu);
const QColor kLightOrange = ole(0x00C0E0FFu);

// Form0 has a colour of its own and after it four forms in a row share one. With integer division
// Form0 gives 3 / 4 = 0, Form1 to Form4 give 1, and Form33 to Form36 give 9, the last entry. The
// argument must therefore stay within 0 to 36.
QColor groupColour(int form)
{
    static const std::uint32_t colours[] = {0x000000FFu, 0x00FF0000u, 0x008080FFu, 0x00C0C000u, 0x00FF8080u,
                                            0x00008000u, 0x00004080u, 0x00800080u, 0x000080FFu, 0x00808080u};
    return ole(colours[(form + 3) / 4]);
}

// A test name for a row of forms.
std::string rowName(const ::testing::TestParamInfo<RouteRow>& info)
{
    // Parameter names must be unique within one instantiation, which holds as long as a form has a
    // single row in its table.
    return info.param.form;
}

std::string formName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

std::vector<std::string> questionAndRemarkForms()
{
    std::vector<std::string> forms = questionForms();
    forms.insert(forms.end(), std::begin(kRemarkForms), std::end(kRemarkForms));
    return forms;
}

// One answer of one form: the form and the answer's place (0 = A).
struct Answer {
    RouteRow row;
    int place;
};

// Flattens the rows of a half-open range into one entry per answer, row by row and from A to D, so
// that every answer becomes a test with its own name. With routedOnly the answers that lead
// nowhere are left out; JokeAnswersOfForm19AndForm27DoNothing covers those.
std::vector<Answer> answersOf(const RouteRow* first, const RouteRow* last, bool routedOnly)
{
    std::vector<Answer> answers;
    for (const RouteRow* row = first; row != last; ++row) {
        for (int place = 0; place < 4; ++place) {
            // The dereference yields the target's first character, which is the terminating zero
            // for an empty target.
            if (!routedOnly || *row->shows[std::size_t(place)])
                answers.push_back({*row, place});
        }
    }
    return answers;
}

std::string answerName(const ::testing::TestParamInfo<Answer>& info)
{
    // Gives names such as Form13_B, unique because form and place together occur once.
    return std::string(info.param.row.form) + "_" + kLetterNames[std::size_t(info.param.place)];
}

}  // namespace

// ---------------------------------------------------------------------------
// Routes

TEST(QuestionRoutes, HomeMenuEntersTheTestAtTheFirstQuestion)
{
    Program program;
    program.click("Command0");
    EXPECT_EQ(program.visibleName(), "Form0");
    EXPECT_EQ(program.visible()->windowTitle(), "心理測驗");
    // Entering the test hides the menu form but keeps it in the table, since find still has to
    // return it here.
    EXPECT_FALSE(program.table().find("Form00")->isVisible());
}

class QuestionAnswer : public ::testing::TestWithParam<Answer> {};

// Each answer gets a fresh Program and starts directly on its form, so one broken route does not
// hide the ones behind it. For Form13 B the expected target is Form128, the remark form, and not
// the question that follows it.
TEST_P(QuestionAnswer, ShowsTheFormOfItsPlace)
{
    const RouteRow& row = GetParam().row;
    const int place = GetParam().place;
    const std::string target = row.shows[std::size_t(place)];
    Program program;
    showAlone(program, row.form);
    ASSERT_EQ(program.visibleName(), row.form);
    pressAnswer(program, place);
    EXPECT_EQ(program.visibleName(), QString::fromStdString(target))
        << row.form << " answer " << kLetterNames[std::size_t(place)];
    // Showing the target is not enough: the form that asked must also leave the screen.
    EXPECT_FALSE(program.table().find(row.form)->isVisible()) << row.form;
}

INSTANTIATE_TEST_SUITE_P(Questions, QuestionAnswer,
                         ::testing::ValuesIn(answersOf(std::begin(kQuestionRoutes), std::end(kQuestionRoutes), true)),
                         answerName);

TEST(QuestionRoutes, TheSecondPassReachesTheSameWindows)
{
    // Answer C of every G1 form leads to Form7, whichever G1 form asked.
    Program program;
    // Menu to Form0, A to Form1, C to Form7. The second path below goes over D to Form4 and then
    // C, so two different forms ask for the same target.
    program.clickPath({"Command0", "Command1", "Command3"});
    ASSERT_EQ(program.visibleName(), "Form7");
    FormWindow* seventh = program.visible();
    showAlone(program, "Form00");
    program.clickPath({"Command0", "Command4", "Command3"});
    // Compares the window pointers, because a second window built under the same name would pass a
    // comparison of names.
    EXPECT_EQ(program.visible(), seventh);
}

TEST(QuestionRoutes, FormEightsThirdButtonCaptionedDIsAnswerC)
{
    Program program;
    program.clickPath({"Command0", "Command1"});
    pressAnswer(program, 3);  // Form1 D
    ASSERT_EQ(program.visibleName(), "Form8");
    const std::vector<FormButton*> buttons = byPlace(program.visible());
    ASSERT_EQ(buttons.size(), 4u);
    // Two buttons carry the fullwidth D, so the caption cannot tell which answer is meant. The
    // third one has to follow the route of place 2, which is Form11, and not that of D, which
    // would be Form12.
    EXPECT_EQ(buttons[2]->text(), "Ｄ）手帕");
    EXPECT_EQ(buttons[3]->text(), "Ｄ）領帶");
    pressAnswer(program, 2);
    EXPECT_EQ(program.visibleName(), "Form11");
}

TEST(QuestionRoutes, BraveDetourThroughTheRemarkFormToForm18)
{
    Program program;
    // Form0 A, Form1 A, Form5 A, Form9 A lead to Form13.
    program.clickPath({"Command0", "Command1", "Command1", "Command1", "Command1"});
    ASSERT_EQ(program.visibleName(), "Form13");
    pressAnswer(program, 1);
    ASSERT_EQ(program.visibleName(), "Form128");
    // Kept so that the check at the end can ask this very window whether it was hidden after its
    // button was used.
    FormWindow* remark = program.visible();
    EXPECT_EQ(remark->windowTitle(), "心理測驗");
    EXPECT_EQ(remark->label("Label1")->caption(), "你真勇敢");
    EXPECT_EQ(program.focused(), "Command4");
    EXPECT_EQ(remark->button("Command4")->text(), "前往下題");
    program.key(Qt::Key_Return);  // the only button has the focus at once
    EXPECT_EQ(program.visibleName(), "Form18");
    EXPECT_FALSE(remark->isVisible());
}

// A detour adds one press without changing where the answer ends: Form28 A reaches Form29 by way
// of Form129, while Form26 A reaches Form29 directly.
struct HonestDetour {
    int place;
    const char* remark;
    const char* then;
};

class HonestDetours : public ::testing::TestWithParam<HonestDetour> {};

TEST_P(HonestDetours, LeadThroughTheirOwnRemarkForm)
{
    const HonestDetour& c = GetParam();
    Program program;
    // Form0 A, Form1 A, Form5 A, Form9 A, Form13 A, Form17 A lead to
    // Form21, whose D leads to Form28.
    program.clickPath({"Command0", "Command1", "Command1", "Command1", "Command1", "Command1", "Command1",
                       "Command4"});
    ASSERT_EQ(program.visibleName(), "Form28");
    pressAnswer(program, c.place);
    ASSERT_EQ(program.visibleName(), c.remark);
    EXPECT_EQ(program.visible()->label("Label1")->caption(), "你很誠實");
    program.click("Command4");
    EXPECT_EQ(program.visibleName(), c.then) << "after " << c.remark;
}

// D is missing here because it goes straight to Form32; the next test checks that separately.
INSTANTIATE_TEST_SUITE_P(Form28, HonestDetours,
                         ::testing::Values(HonestDetour{0, "Form129", "Form29"}, HonestDetour{1, "Form130", "Form30"},
                                           HonestDetour{2, "Form131", "Form31"}),
                         [](const ::testing::TestParamInfo<HonestDetour>& info) {
                             return std::string(kLetterNames[std::size_t(info.param.place)]) + "_" + info.param.remark;
                         });

TEST(QuestionRoutes, HonestDetourHasNoRemarkFormAfterD)
{
    Program program;
    program.clickPath({"Command0", "Command1", "Command1", "Command1", "Command1", "Command1", "Command1",
                       "Command4", "Command4"});
    EXPECT_EQ(program.visibleName(), "Form32");
}

TEST(QuestionRoutes, JokeAnswersOfForm19AndForm27DoNothing)
{
    Program program;
    // Form0 A, Form1 A, Form5 A, Form9 A, Form13 C lead to Form19.
    program.clickPath({"Command0", "Command1", "Command1", "Command1", "Command1", "Command3"});
    // The two rounds share one Program and depend on their order: the end of the first round walks
    // from Form19 through Form21 to Form27, which is where the second round expects to start.
    for (const char* form : {"Form19", "Form27"}) {
        ASSERT_EQ(program.visibleName(), form);
        FormWindow* window = program.visible();
        // Counted before the presses, so that an answer which builds a further window without
        // showing it is noticed as well.
        const std::size_t instances = program.table().instances().size();
        // Enter at once presses B, which has the focus.
        ASSERT_EQ(program.focused(), "Command2");
        program.key(Qt::Key_Return);
        EXPECT_EQ(program.visible(), window) << form << " Enter on B";
        // Starts at B, since A is the one answer that leads on and must wait until the others have
        // been tried.
        for (int place = 1; place < 4; ++place) {
            pressAnswer(program, place);
            EXPECT_EQ(program.visible(), window) << form << " answer " << kLetterNames[std::size_t(place)];
            EXPECT_TRUE(program.table().find("Form00")->isHidden());
        }
        EXPECT_EQ(program.table().instances().size(), instances) << form;
        // The form must remain usable after the presses without effect: a disabled or hidden
        // button could keep the user from reaching A.
        for (FormButton* button : window->buttons())
            EXPECT_TRUE(button->isEnabled() && button->isVisible()) << form << " " << button->objectName().toStdString();
        // A leads on: Form19 A to Form21, whose C leads to Form27; Form27 A to Form29.
        pressAnswer(program, 0);
        if (std::string(form) == "Form19") {
            ASSERT_EQ(program.visibleName(), "Form21");
            pressAnswer(program, 2);
        } else {
            EXPECT_EQ(program.visibleName(), "Form29");
        }
    }
}

class LastAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(LastAnswer, ShowsTheResultOfTheResultTable)
{
    const RouteRow& row = GetParam().row;
    const int place = GetParam().place;
    Program program;
    showAlone(program, row.form);
    pressAnswer(program, place);
    const std::string target = row.shows[std::size_t(place)];
    EXPECT_EQ(program.visibleName(), QString::fromStdString(target))
        << row.form << " answer " << kLetterNames[std::size_t(place)];
    // The EXPECT above does not end the test, so there may be no form on screen here; the check
    // keeps the title lookup from using a null window.
    if (FormWindow* shown = program.visible()) {
        // Skips the four characters of "Form" and reads the rest as a number: "Form61" gives 61,
        // and 61 - 57 = 4 selects the fifth caption.
        const int number = std::stoi(target.substr(4));
        EXPECT_EQ(shown->windowTitle(), kResultCaptions[number - 57]);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, LastAnswer,
                         ::testing::ValuesIn(answersOf(std::begin(kResultRoutes), std::end(kResultRoutes), false)),
                         answerName);

// Checks the expected table itself and starts no Program. Sixteen answers spread over eight
// results must give two each; Form58, for example, comes from Form34 B and Form36 A. A slip in the
// table shows up here even if a route test happens to agree with it.
TEST(QuestionRoutes, TheResultTableLeadsTwoAnswersToEachOfTheEightResults)
{
    std::map<std::string, int> shownBy;
    for (const Answer& answer : answersOf(std::begin(kResultRoutes), std::end(kResultRoutes), false))
        ++shownBy[answer.row.shows[std::size_t(answer.place)]];
    for (const auto& [result, pairs] : shownBy)
        EXPECT_EQ(pairs, 2) << result;
    EXPECT_EQ(shownBy.size(), 8u);
}

TEST(QuestionRoutes, AFullPassFromTheHomeMenuEndsOnAResult)
{
    Program program;
    program.click("Command0");
    // Ten answers pressed with Enter: B every time leads Form0, Form2,
    // Form6, Form10, Form14, Form18, Form22, Form26, Form30, Form34, and B of
    // Form34 shows Form58.
    const char* const expected[] = {"Form2", "Form6", "Form10", "Form14", "Form18", "Form22",
                                    "Form26", "Form30", "Form34", "Form58"};
    // Works without any Tab because a form shown for the first time has its focus on B. The ASSERT
    // ends the walk at the first wrong form, as all later steps would start from the wrong place.
    for (const char* form : expected) {
        program.key(Qt::Key_Return);
        ASSERT_EQ(program.visibleName(), form);
    }
}

// ---------------------------------------------------------------------------
// Keyboard

class NewQuestionForm : public ::testing::TestWithParam<RouteRow> {};

TEST_P(NewQuestionForm, FocusesBAndTabsBCDA)
{
    const RouteRow& row = GetParam();
    Program program;
    // Index 0 is the starting focus. Tab step 1 expects cycle[1], answer C, and step 4 wraps to
    // cycle[0], B again. Going back, step 1 expects cycle[3], answer A, and step 4 expects
    // cycle[0].
    const QStringList cycle{"Command2", "Command3", "Command4", "Command1"};  // B, C, D, A
    showAlone(program, row.form);
    ASSERT_EQ(program.visibleName(), row.form);
    EXPECT_EQ(program.focused(), "Command2") << row.form << " first shown";
    for (int step = 1; step <= 4; ++step) {
        program.key(Qt::Key_Tab);
        EXPECT_EQ(program.focused(), cycle[step % 4]) << row.form << " Tab " << step;
    }
    for (int step = 1; step <= 4; ++step) {
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, not as Key_Tab.
        program.key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(program.focused(), cycle[(4 - step) % 4]) << row.form << " Shift+Tab " << step;
    }
    // Both rounds of four steps end on B, so Enter now presses B and must follow the second entry
    // of the row. For Form19 and Form27 that entry is empty, and the form itself has to stay on
    // screen.
    const std::string target = row.shows[1];
    program.key(Qt::Key_Return);
    EXPECT_EQ(program.visibleName(), QString::fromStdString(target.empty() ? row.form : target))
        << row.form << " Enter";
}

INSTANTIATE_TEST_SUITE_P(Questions, NewQuestionForm, ::testing::ValuesIn(kQuestionRoutes), rowName);
INSTANTIATE_TEST_SUITE_P(LastQuestions, NewQuestionForm, ::testing::ValuesIn(kResultRoutes), rowName);

TEST(QuestionKeyboard, SecondPassFocusesTheAnswerPressedLast)
{
    Program program;
    // The first pass presses answers by mouse, through both kinds of detour:
    // Form0 C, Form3 D, Form8 A, Form9 A, Form13 B, Form128, Form18 D,
    // Form24 D, Form28 B, Form130, Form30 C, ending on Form35.
    struct Step {
        const char* form;
        const char* button;
        const char* next;
    };
    // The rows form a chain: each form must be the one reached by the button before it, or the
    // ASSERT in the loop stops the test. Since a new form focuses B anyway, rows with another
    // answer, such as Form0 with Command3, are the ones that tell a remembered focus from the
    // default.
    const Step path[] = {
        {"Form00", "Command0", "Form0"},   {"Form0", "Command3", "Form3"},     {"Form3", "Command4", "Form8"},
        {"Form8", "Command1", "Form9"},    {"Form9", "Command1", "Form13"},    {"Form13", "Command2", "Form128"},
        {"Form128", "Command4", "Form18"}, {"Form18", "Command4", "Form24"},   {"Form24", "Command4", "Form28"},
        {"Form28", "Command2", "Form130"}, {"Form130", "Command4", "Form30"},  {"Form30", "Command3", "Form35"},
    };
    for (const Step& step : path) {
        ASSERT_EQ(program.visibleName(), step.form);
        program.click(step.button);
    }
    ASSERT_EQ(program.visibleName(), "Form35");
    // Taken when each form of the path has been built once; the same count at the end proves that
    // the second pass created no further windows.
    const std::size_t instances = program.table().instances().size();
    showAlone(program, "Form00");  // where a result's "重新測驗" leads
    // The second pass only presses Enter: every form comes back with the
    // focus on the answer pressed there last, so Enter repeats the pass.
    for (const Step& step : path) {
        ASSERT_EQ(program.visibleName(), step.form);
        EXPECT_EQ(program.focused(), step.button) << step.form << " on the second pass";
        program.key(Qt::Key_Return);
    }
    EXPECT_EQ(program.visibleName(), "Form35");
    // No answer of Form35 was pressed in the first pass, so its focus is still on B although it is
    // shown for the second time.
    EXPECT_EQ(program.focused(), "Command2");
    EXPECT_EQ(program.table().instances().size(), instances);
}

// ---------------------------------------------------------------------------
// What the question forms look like

class QuestionOrRemarkForm : public ::testing::TestWithParam<std::string> {};

TEST_P(QuestionOrRemarkForm, IsTheTestWindowWithItsFiveControls)
{
    Program program;
    const std::string& name = GetParam();
    FormWindow* window = program.table().findOrBuild(name);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(window->windowTitle(), "心理測驗") << name;
    EXPECT_EQ(window->clientSize(), QSize(312, 213)) << name;
    const bool remark = name.size() == 7;  // Form128 to Form131
    // The count is an ASSERT because the loop below only visits buttons that exist and would pass
    // over a missing one without a word.
    ASSERT_EQ(window->buttons().size(), remark ? 1u : 4u) << name;
    ASSERT_EQ(window->labels().size(), 1u) << name;
    EXPECT_EQ(window->labels().front()->geometry(), remark ? QRect(8, 24, 297, 73) : QRect(8, 8, 297, 49))
        << name;
    const std::vector<FormButton*> buttons = byPlace(window);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The four answers start at 64, 104, 144 and 184. The last one ends at 184 + 25 = 209,
        // inside the client height of 213.
        const int top = remark ? 136 : 64 + 40 * int(i);
        EXPECT_EQ(buttons[i]->geometry(), QRect(8, top, 297, 25)) << name << " button " << i;
        // On a question form the names follow the places, Command1 at the top, which is why the
        // paths in the other tests can use Command1 to Command4 for A to D. The single button of a
        // remark form is named Command4 although it stands at place 0.
        EXPECT_EQ(buttons[i]->objectName().toStdString(), remark ? "Command4" : "Command" + std::to_string(i + 1))
            << name;
    }
}

// Takes the number and not the name, because the expected caption, font sizes and colour are
// worked out from it.
class QuestionForm : public ::testing::TestWithParam<int> {
protected:
    int formNumber() const { return GetParam(); }
};

std::string questionName(const ::testing::TestParamInfo<int>& info)
{
    return "Form" + std::to_string(info.param);
}

TEST_P(QuestionForm, CaptionsBeginWithTheirOwnLetterAndNumber)
{
    Program program;
    const QString letters = QStringLiteral("ＡＢＣＤ");
    const QString digits = QStringLiteral("０１２３４５６７８９");
    const int n = formNumber();
    const std::string name = "Form" + std::to_string(n);
    FormWindow* window = program.table().findOrBuild(name);
    QString number;
    // Turns each ASCII digit into its fullwidth form, as the captions use them: 15 becomes two
    // fullwidth digits between the Ｑ and the closing bracket.
    for (QChar c : QString::number(n))
        number += digits[c.digitValue()];
    EXPECT_TRUE(window->label("Label1")->caption().startsWith("Ｑ" + number + "）")) << name;
    const std::vector<FormButton*> buttons = byPlace(window);
    for (int place = 0; place < 4; ++place) {
        QString text = buttons[std::size_t(place)]->text();
        // U+3000 is the fullwidth space that pads captions to bring their letters into line. Any
        // number of them may precede the letter, so they are removed before the comparison.
        while (text.startsWith(u'\u3000'))
            text.remove(0, 1);
        // Form8's third answer carries the letter Ｄ; it is answer C by its place.
        const QChar letter = (n == 8 && place == 2) ? u'Ｄ' : letters[place];
        EXPECT_TRUE(text.startsWith(QString(letter) + "）")) << name << " answer " << place;
    }
}

struct CaptionCase {
    const char* form;
    const char* control;
    const char* caption;
};

// gtest finds this function by argument-dependent lookup, so it has to stay in the same namespace
// as CaptionCase. It names the case by form and control in failure messages.
void PrintTo(const CaptionCase& c, std::ostream* out)
{
    *out << c.form << "." << c.control;
}

// The spaces are written as escapes so that they can be counted. A centred caption moves its
// letter right by half a space for each leading space and left by half a space for each trailing
// one; Form23's Command3 has two of both, which cancel out.
const CaptionCase kButtonCaptions[] = {
        {"Form0", "Command1", "Ａ）\u3000０％～２５％"},
        {"Form0", "Command4", "\u3000Ｄ）７６％～１００％"},
        {"Form6", "Command3", "\u3000Ｃ）三角形"},
        {"Form8", "Command1", "\u3000Ａ）巧克力"},
        {"Form9", "Command1", "Ａ）『一券在手，希望無窮』"},
        {"Form10", "Command4", "\u3000\u3000\u3000Ｄ）從來都不看"},
        {"Form11", "Command3", "\u3000\u3000Ｃ）管他三七二十一"},
        {"Form11", "Command4", "\u3000\u3000\u3000Ｄ）先穿好雨衣在出去"},
        {"Form15", "Command4", "Ｄ）哀呀\uFF5E我現在一個夢想沒有"},
        {"Form17", "Command2", "\u3000\u3000\u3000\u3000\u3000\u3000Ｂ）會，但是只有少數"},
        {"Form17", "Command4", "\u3000\u3000\u3000\u3000\u3000\u3000Ｄ）大家都在忌妒著我"},
        {"Form18", "Command4", "\u3000\u3000\u3000\u3000\u3000\u3000Ｄ）大家都想要陷害我"},
        {"Form20", "Command2", "\u3000\u3000\u3000\u3000\u3000\u3000Ｂ）會，而且非常多人"},
        {"Form20", "Command3", "\u3000\u3000\u3000\u3000\u3000\u3000Ｃ）會，但是只有少數"},
        {"Form20", "Command4", "\u3000\u3000\u3000\u3000\u3000Ｄ）我身邊全都敵人"},
        {"Form22", "Command1", "Ａ）ＹＡ\uFF5E又可以放假"},
        {"Form23", "Command3", "\u3000\u3000Ｃ）若無其事，繼續做事情\u3000\u3000"},
        {"Form26", "Command2", "Ｂ）這絕對是妖孽在作祟\u2026"},
        {"Form34", "Command4", "Ｄ）其他\u2026\u2026\u2026\u2026\u2026\u2026\u2026\u2026\u2026"},
};

const CaptionCase kLabelCaptions[] = {
    {"Form15", "Label1", "Ｑ１５）你覺得你的夢想是\u2026？"},
    {"Form30", "Label1", "Ｑ３０）不慎重感冒，你最想要\u2026？"},
    {"Form32", "Label1", "Ｑ３２）如果你的朋友把你的秘密說出去，當下你會\u2026？"},
};

std::string captionName(const ::testing::TestParamInfo<CaptionCase>& info)
{
    // Joined with an underscore and not with the dot of PrintTo, because a dot is not allowed in a
    // test name. A form and control pair may therefore stand only once in each table.
    return std::string(info.param.form) + "_" + info.param.control;
}

class ButtonCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ButtonCaption, KeepsItsSpacesAndSigns)
{
    const CaptionCase& c = GetParam();
    Program program;
    FormWindow* window = program.table().findOrBuild(c.form);
    FormButton* button = window->button(c.control);
    ASSERT_NE(button, nullptr) << c.form << " " << c.control;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption)) << c.form << " " << c.control;
}

INSTANTIATE_TEST_SUITE_P(Answers, ButtonCaption, ::testing::ValuesIn(kButtonCaptions), captionName);

class LabelCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(LabelCaption, KeepsItsSigns)
{
    const CaptionCase& c = GetParam();
    Program program;
    EXPECT_EQ(program.table().findOrBuild(c.form)->label(c.control)->caption(), QString::fromUtf8(c.caption)) << c.form;
}

INSTANTIATE_TEST_SUITE_P(Questions, LabelCaption, ::testing::ValuesIn(kLabelCaptions), captionName);

TEST_P(QuestionOrRemarkForm, EveryCaptionIsBig5)
{
    Program program;
    const std::string& name = GetParam();
    FormWindow* window = program.table().findOrBuild(name);
    QStringList texts{window->windowTitle()};
    for (LabelWidget* label : window->labels())
        texts << label->caption();
    for (FormButton* button : window->buttons())
        texts << button->text();
    for (const QString& text : texts) {
        // The string_view only points into this array, so the array needs a name and must live as
        // long as the view; a temporary would leave the view dangling.
        const QByteArray utf8 = text.toUtf8();
        const std::string_view view(utf8.constData(), std::size_t(utf8.size()));
        EXPECT_TRUE(isBig5(view)) << name << ": " << text.toStdString() << " has "
                                  << notInBig5(view).toStdString();
        // Captions are padded with fullwidth spaces. An ASCII space is valid Big5 and would pass
        // the check above, yet it has another width and would shift the letter, so it is ruled out
        // here.
        EXPECT_FALSE(text.contains(u' ') || text.contains(u'\n')) << name << ": " << text.toStdString();
    }
}

TEST_P(QuestionForm, FontsOfTheQuestionAndTheAnswers)
{
    Program program;
    const int n = formNumber();
    const std::string name = "Form" + std::to_string(n);
    FormWindow* window = program.table().findOrBuild(name);
    const QFont question = window->label("Label1")->font();
    // Exact comparison works because these sizes are whole quarters of a point, which a double
    // holds without rounding.
    EXPECT_EQ(question.pointSizeF(), 15.75) << name;
    EXPECT_TRUE(question.bold()) << name;
    for (FormButton* button : window->buttons()) {
        // Answer B of Form5 and Form16 is the exception with 11.25 points; LettersStandInOneColumn
        // treats the same two buttons apart.
        const bool smaller = (n == 5 || n == 16) && button->objectName() == "Command2";
        EXPECT_EQ(button->font().pointSizeF(), smaller ? 11.25 : 12.0) << name << " " << button->objectName().toStdString();
        EXPECT_TRUE(button->font().bold()) << name;
    }
}

class RemarkForm : public ::testing::TestWithParam<std::string> {};

TEST_P(RemarkForm, FontsOfTheRemarkAndTheButton)
{
    Program program;
    const std::string& name = GetParam();
    FormWindow* window = program.table().findOrBuild(name);
    EXPECT_EQ(window->label("Label1")->font().pointSizeF(), 54.75) << name;
    EXPECT_TRUE(window->label("Label1")->font().bold()) << name;
    EXPECT_EQ(window->button("Command4")->font().pointSizeF(), 12.0) << name;
}

INSTANTIATE_TEST_SUITE_P(Remarks, RemarkForm, ::testing::ValuesIn(std::vector<std::string>(std::begin(kRemarkForms), std::end(kRemarkForms))),
                         formName);

TEST_P(QuestionForm, LettersStandInOneColumn)
{
    Program program;
    const QString letters = QStringLiteral("ＡＢＣＤ");
    const int n = formNumber();
    const std::string name = "Form" + std::to_string(n);
    FormWindow* window = program.table().findOrBuild(name);
    const std::vector<FormButton*> buttons = byPlace(window);
    // x of each caption's letter when the caption stands centred in its button.
    std::array<double, 4> x{};
    for (int place = 0; place < 4; ++place) {
        FormButton* button = buttons[std::size_t(place)];
        const QString text = button->text();
        const QFontMetricsF metrics(button->font());
        qsizetype at = -1;
        // Stops at the first letter found. That matters for captions that contain a further one,
        // such as Form22's answer A, whose text has another fullwidth A after the bracket.
        for (qsizetype i = 0; i < text.size() && at < 0; ++i) {
            if (letters.contains(text[i]))
                at = i;
        }
        ASSERT_GE(at, 0) << name << " answer " << place;
        const QRectF box = button->geometry();
        // Half the text's width to the left of the button's centre is where a centred caption
        // begins; the width of the spaces before the letter is then added. The centre is 8 + 297 /
        // 2 = 156.5 for every answer, so differences come from the captions and fonts alone.
        x[std::size_t(place)] = box.center().x() - metrics.horizontalAdvance(text) / 2
            + metrics.horizontalAdvance(text.left(at));
    }
    const bool smallerB = n == 5 || n == 16;
    std::vector<double> column;
    for (int place = 0; place < 4; ++place) {
        if (!(smallerB && place == 1))
            column.push_back(x[std::size_t(place)]);
    }
    const auto [low, high] = std::minmax_element(column.begin(), column.end());
    // One pixel of spread is allowed, since padding in whole spaces can only move a letter in
    // steps of half a space.
    EXPECT_LE(*high - *low, 1.0) << name << ": letters at " << x[0] << ", " << x[1] << ", " << x[2] << ", "
                                 << x[3];
    if (smallerB) {
        // The smaller B stands a little to the right of the column.
        EXPECT_GT(x[1], *high) << name;
        EXPECT_LT(x[1], *low + 16) << name;
    }
}

TEST_P(QuestionForm, GrabShowsTheFormTheQuestionBoxAndTheGroupColour)
{
    Program program;
    const QRect box(8, 8, 297, 49);  // the question label
    {
        const int n = formNumber();
        const std::string name = "Form" + std::to_string(n);
        showAlone(program, name);
        const QImage image = grabClient(program.visible());
        // The probes below use fixed coordinates, so an image of another size ends the test before
        // they are read.
        ASSERT_EQ(image.size(), QSize(312, 213)) << name;
        EXPECT_TRUE(near(image.pixelColor(3, 3), kLightYellow)) << name;
        EXPECT_TRUE(near(image.pixelColor(309, 210), kLightYellow)) << name;
        EXPECT_TRUE(near(image.pixelColor(150, 60), kLightYellow)) << name;  // between question and answer A
        // QRect's right and bottom are the last pixels inside, here 304 and 56. This checks that
        // the label's own background fills its box to the corner, while the probe at y 60 lies in
        // the gap before the first button at 64.
        EXPECT_TRUE(near(image.pixelColor(box.right(), box.bottom()), kLightOrange)) << name;
        const Ink ink = pixelsNear(image, box, groupColour(n), 8);
        // The ink's position is counted from the image's edge, so the box's left of 8 is
        // subtracted: the centred question of Form0 must start at x 16 or later, the others at x
        // 12 or earlier.
        const int left = ink.left();
        EXPECT_GT(ink.count, 100) << name << ": question text in its group colour";
        // Only Form0's question stands centred; the others start at the box's left.
        if (n == 0)
            EXPECT_GE(left - box.left(), 8) << name;
        else
            EXPECT_LE(left - box.left(), 4) << name;
    }
}

// The end of Range is exclusive, so this covers 0 to 36. The single instantiation runs every
// TEST_P of QuestionForm, wherever it stands in the file.
INSTANTIATE_TEST_SUITE_P(Questions, QuestionForm, ::testing::Range(0, 37), questionName);
INSTANTIATE_TEST_SUITE_P(QuestionsAndRemarks, QuestionOrRemarkForm, ::testing::ValuesIn(questionAndRemarkForms()),
                         formName);

TEST(QuestionLook, Form15DrawsItsQuestionLikeItsNeighbour)
{
    // Form14 and Form15 share the group colour and the first two characters
    // "Ｑ１" of their questions: drawn at the same font they look the same
    // (the crop stays above Form14's second line).
    Program program;
    showAlone(program, "Form14");
    const QImage fourteen = grabClient(program.visible()).copy(8, 8, 42, 20);
    showAlone(program, "Form15");
    const QImage fifteen = grabClient(program.visible()).copy(8, 8, 42, 20);
    // Compares every pixel exactly, without the tolerance the colour probes use, so a small
    // difference in font size or position already fails.
    EXPECT_EQ(fourteen, fifteen);
    EXPECT_EQ(program.visible()->label("Label1")->font().pointSizeF(), 15.75);
}

struct RemarkLook {
    const char* form;
    const char* remark;
    // Given in the byte order that ole expects, blue before green before red: 0x00C0C000 is red 0,
    // green 192, blue 192.
    std::uint32_t colour;
};

class RemarkGrab : public ::testing::TestWithParam<RemarkLook> {};

TEST_P(RemarkGrab, ShowsTheRemarkInItsColour)
{
    Program program;
    const QRect box(8, 24, 297, 73);
    const RemarkLook& c = GetParam();
    showAlone(program, c.form);
    EXPECT_EQ(program.focused(), "Command4") << c.form;
    FormWindow* window = program.visible();
    EXPECT_EQ(window->label("Label1")->caption(), c.remark) << c.form;
    const QImage image = grabClient(window);
    EXPECT_TRUE(near(image.pixelColor(3, 3), kLightYellow)) << c.form;
    EXPECT_TRUE(near(image.pixelColor(3, 200), kLightYellow)) << c.form;
    const Ink ink = pixelsNear(image, box, ole(c.colour), 8);
    // The bound below is 8 + 3 * 73 = 227. The font's 54.75 points are 73 pixels at 96 dots per
    // inch, so three characters end near there and ink further right belongs to the fourth. A
    // remark broken into two lines would not reach it.
    EXPECT_GT(ink.count, 500) << c.form;
    // The four characters stand on one line across the box.
    EXPECT_GT(ink.right(), box.left() + 3 * 73) << c.form;
}

INSTANTIATE_TEST_SUITE_P(Remarks, RemarkGrab,
                         ::testing::Values(RemarkLook{"Form128", "你真勇敢", 0x00C0C000u},
                                           RemarkLook{"Form129", "你很誠實", 0x00800080u},
                                           RemarkLook{"Form130", "你很誠實", 0x00800080u},
                                           RemarkLook{"Form131", "你很誠實", 0x00800080u}),
                         [](const ::testing::TestParamInfo<RemarkLook>& info) { return std::string(info.param.form); });
