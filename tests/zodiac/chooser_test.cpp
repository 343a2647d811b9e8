// SPDX-License-Identifier: MIT
// The animal chooser Form65 and the way into and out of the animal pages,
// worked through the real buttons and the keyboard.
#include "support/program.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <array>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// One chooser button: its control name on Form65, its caption, and the name of the form it opens.
// The caption is also the title expected on that page.
struct ChooserButton {
    const char* button;
    const char* animal;
    const char* page;
};

// The zodiac's order: the grid row by row, the tab order and the pages.
constexpr std::array<ChooserButton, 12> kChooser{{
    {"Command1", "鼠", "form77"},
    {"Command2", "牛", "form78"},
    {"Command3", "虎", "form79"},
    {"Command4", "兔", "form80"},
    {"Command5", "龍", "form81"},
    {"Command6", "蛇", "form82"},
    {"Command7", "馬", "form83"},
    {"Command8", "羊", "form84"},
    {"Command9", "猴", "form85"},
    {"Command10", "雞", "form86"},
    {"Command11", "狗", "form87"},
    {"Command12", "豬", "form88"},
}};

// The caption of the focused button of the form on screen.
QString focusedCaption(const Program& program)
{
    // Gives an empty string when no form is visible or the focused name is not a button of that
    // form, so a comparison with a real caption fails instead of dereferencing null.
    FormWindow* window = program.visible();
    if (!window)
        return {};
    // The string_view passed below points into these bytes, so they need a variable that outlives
    // the call.
    const QByteArray name = program.focused().toUtf8();
    FormButton* button = window->button(std::string_view(name.constData(), std::size_t(name.size())));
    return button ? button->text() : QString();
}

// From the home menu to the chooser with the keyboard alone: the home
// menu's tab order is 心理測驗, 離開, 生肖分析.
void keyToChooser(Program& program)
{
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore test
    // HasFatalFailure before they go on.
    ASSERT_EQ(program.visibleName(), "Form00");
    program.key(Qt::Key_Tab);
    program.key(Qt::Key_Tab);
    // Makes sure the Return below presses the intended button, not whichever one the Tabs happened
    // to reach.
    ASSERT_EQ(focusedCaption(program), "生肖分析");
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visibleName(), "Form65");
}

// One button of the chooser, by its place in the zodiac's order.
class AnimalChooserButton : public ::testing::TestWithParam<std::size_t> {
protected:
    // The parameter is an index into kChooser, 0 to 11 as instantiated below.
    const ChooserButton& row() const { return kChooser[GetParam()]; }
};

class ConfirmKey : public ::testing::TestWithParam<Qt::Key> {};

}  // namespace

TEST(AnimalChooser, OpensFromTheHomeMenuWithTheRatFocused)
{
    Program program;
    // Created once the program is up, so the log holds only what the click causes.
    ShowHideLog log(program);
    program.click("Command3");  // 生肖分析
    EXPECT_EQ(log.events, (QStringList{"hide Form00", "show Form65"}));
    // Nothing else is on screen when the home menu hides, unlike the step from the chooser to a
    // page, where the two overlap.
    EXPECT_TRUE(log.othersAt("hide Form00").isEmpty());
    ASSERT_EQ(program.visibleName(), "Form65");
    FormWindow* chooser = program.visible();
    EXPECT_EQ(chooser->windowTitle(), "生肖");
    EXPECT_EQ(chooser->size(), QSize(313, 97));
    EXPECT_TRUE(chooser->isActiveWindow());
    EXPECT_EQ(program.focused(), "Command1");
    // The name alone does not tell the forms apart: Command1 is 鼠 here, but 回首頁 on an animal's
    // page. The caption settles it.
    EXPECT_EQ(focusedCaption(program), "鼠");
}

// No Tab is pressed on the chooser, so the page that opens depends on the focus it has when first
// shown.
TEST_P(ConfirmKey, OnTheChoosersFirstShowOpensTheRatsPage)
{
    {
        const Qt::Key key = GetParam();
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Program program;
        keyToChooser(program);
        if (::testing::Test::HasFatalFailure())
            return;
        program.key(key);
        EXPECT_EQ(program.visibleName(), "form77");
        EXPECT_EQ(program.visible()->windowTitle(), "鼠");
    }
}

INSTANTIATE_TEST_SUITE_P(AnimalChooser, ConfirmKey, ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                             // Qt has separate codes for the main Return key and the keypad's
                             // Enter, so each gets its own run and test name.
                             return info.param == Qt::Key_Space ? std::string("Space")
                                 : info.param == Qt::Key_Enter  ? std::string("KeypadEnter")
                                                                : std::string("Return");
                         });

TEST(AnimalChooser, TabGoesThroughTheTwelveInTheZodiacsOrderAndRoundAgain)
{
    Program program;
    keyToChooser(program);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (std::size_t step = 1; step <= kChooser.size(); ++step) {
        program.key(Qt::Key_Tab);
        // Step 1 expects index 1, 牛; step 12 wraps to index 0, 鼠, which is where the next loop
        // starts.
        const ChooserButton& expected = kChooser[step % kChooser.size()];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Tab";
        EXPECT_EQ(focusedCaption(program), expected.animal) << "after " << step << " Tab";
    }
    for (std::size_t step = 1; step <= kChooser.size(); ++step) {
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        // Going backwards, step 1 expects index 11, 豬, and step 12 expects index 0, 鼠, again.
        const ChooserButton& expected = kChooser[(kChooser.size() - step) % kChooser.size()];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Shift+Tab";
        EXPECT_EQ(focusedCaption(program), expected.animal) << "after " << step << " Shift+Tab";
    }
    EXPECT_EQ(program.visibleName(), "Form65");
}

TEST_P(AnimalChooserButton, ByKeyboardOpensItsAnimalsPage)
{
    {
        const std::size_t k = GetParam();
        const ChooserButton& row = kChooser[k];
        SCOPED_TRACE(row.page);
        Program program;
        keyToChooser(program);
        if (::testing::Test::HasFatalFailure())
            return;
        // The first button has the focus at the start, so index k needs k Tabs: none for 鼠, five
        // for 蛇.
        for (std::size_t i = 0; i < k; ++i)
            program.key(Qt::Key_Tab);
        ASSERT_EQ(focusedCaption(program), row.animal);
        program.key(Qt::Key_Return);
        ASSERT_EQ(program.visibleName(), row.page);
        FormWindow* page = program.visible();
        EXPECT_EQ(page->windowTitle(), row.animal);
        EXPECT_EQ(page->size(), QSize(312, 201));
        EXPECT_TRUE(page->isActiveWindow());
        // The chooser is hidden but still held in the table, which is why it can be looked up
        // here.
        EXPECT_FALSE(program.table().existing("Form65")->isVisible());
    }
}

TEST_P(AnimalChooserButton, ShowsThePageBeforeItHidesAndThePageHidesBeforeHomeShows)
{
    {
        const ChooserButton& row = this->row();
        SCOPED_TRACE(row.page);
        Program program;
        program.click("Command3");
        // The log starts after the chooser has opened, leaving out the events of that first step.
        ShowHideLog log(program);
        program.click(row.button);
        ASSERT_EQ(program.visibleName(), row.page);
        program.click("Command1");  // 回首頁
        EXPECT_EQ(program.visibleName(), "Form00");
        const QString page = row.page;
        // The order differs by direction: going in, the page shows before the chooser hides; going
        // home, the page hides before the home menu shows.
        EXPECT_EQ(log.events, (QStringList{"show " + page, "hide Form65", "hide " + page, "show Form00"}));
        // The page is already up when the chooser hides, while below, the page hides with no other
        // form on screen.
        EXPECT_EQ(log.othersAt("hide Form65"), QStringList{page});
        EXPECT_TRUE(log.othersAt("hide " + page).isEmpty());
    }
}

TEST_P(AnimalChooserButton, ItsPagesOnlyButtonKeepsTheFocusAndEnterGoesHome)
{
    {
        const ChooserButton& row = this->row();
        SCOPED_TRACE(row.page);
        Program program;
        program.clickPath({"Command3", row.button});
        ASSERT_EQ(program.visibleName(), row.page);
        EXPECT_EQ(program.focused(), "Command1");
        EXPECT_EQ(focusedCaption(program), "回首頁");
        // With a single button, Tab and Shift+Tab both have to come back to it.
        program.key(Qt::Key_Tab);
        EXPECT_EQ(focusedCaption(program), "回首頁");
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusedCaption(program), "回首頁");
        // Escape must not close the page or lead home.
        program.key(Qt::Key_Escape);
        EXPECT_EQ(program.visibleName(), row.page);
        program.key(Qt::Key_Return);
        EXPECT_EQ(program.visibleName(), "Form00");
        EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
    }
}

// Range leaves out its end, giving 0 to 11, and both bounds need the same type. Names come out
// like "Command1_form77".
INSTANTIATE_TEST_SUITE_P(Animals, AnimalChooserButton, ::testing::Range(std::size_t(0), kChooser.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(kChooser[info.param].button) + "_" + kChooser[info.param].page;
                         });

TEST(AnimalChooser, ComesBackWithTheLastPressedButtonFocusedAndReopensTheSamePage)
{
    Program program;
    program.clickPath({"Command3", "Command6"});  // 生肖分析, 蛇
    ASSERT_EQ(program.visibleName(), "form82");
    FormWindow* snake = program.visible();
    FormWindow* chooser = program.table().existing("Form65");
    // Moving the page off its opening place lets the position check at the end show that the
    // window was kept.
    snake->move(snake->pos() + QPoint(40, 25));
    const QPoint movedTo = snake->pos();
    program.click("Command1");  // 回首頁
    program.click("Command3");  // 生肖分析 again
    // Compares pointers: the same chooser window has to return, not a new one with the same name.
    ASSERT_EQ(program.visible(), chooser);
    // The focus stays on 蛇, the button last pressed, rather than going back to 鼠 as on the first
    // show.
    EXPECT_EQ(program.focused(), "Command6");
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visible(), snake);
    EXPECT_EQ(snake->pos(), movedTo);
    // The three are the home menu, the chooser and the snake's page; going round a second time
    // adds none.
    EXPECT_EQ(program.table().instances().size(), 3u);
}
