// SPDX-License-Identifier: MIT
// The two choosers and the ways through them: the home menu's "星座運勢" to
// the sign chooser Form66 and its twelve sign pages, "生肖分析" to the animal
// chooser Form65 and its twelve animal pages, and each page's "回首頁" back
// home, worked with the keyboard and the mouse. Both choosers are held to
// the same checks.
#include "support/program.h"

#include <QSize>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// One button of a chooser with the page it opens and that page's title.
struct ChooserButton {
    const char* button;
    const char* caption;
    const char* page;
    const char* pageTitle;
};

struct Chooser {
    const char* name;
    // The home menu's button that opens the chooser, and how many Tabs from
    // the home menu's first button reach it.
    const char* homeButton;
    int homeTabs;
    const char* homeCaption;
    const char* form;
    const char* title;
    QSize pageSize;
    // What on a page names the button pressed to open it.
    QString (*nameOnPage)(FormWindow& page);
    // The grid row by row, which is also the tab order.
    std::array<ChooserButton, 12> buttons;
    // The button that the tests of a second visit choose.
    std::size_t chosenAgain;
};

const Chooser kSigns{
    .name = "Signs",
    .homeButton = "Command1",
    .homeTabs = 3,
    .homeCaption = "星座運勢",
    .form = "Form66",
    .title = "星座",
    .pageSize = QSize(312, 239),
    .nameOnPage = [](FormWindow& page) { return page.label("Label1")->caption(); },
    .buttons = {{
        {"Command1", "牡羊座", "form108", "火象星座"},
        {"Command2", "金牛座", "form101", "土象星座"},
        {"Command3", "雙子座", "form102", "風象星座"},
        {"Command4", "巨蟹座", "form103", "水象星座"},
        {"Command5", "獅子座", "form104", "火象星座"},
        {"Command6", "處女座", "form105", "土象星座"},
        {"Command7", "天秤座", "form106", "風象星座"},
        {"Command8", "天蠍座", "form107", "水象星座"},
        {"Command9", "射手座", "form100", "火象星座"},
        {"Command10", "水瓶座", "form110", "風象星座"},
        {"Command11", "雙魚座", "form111", "水象星座"},
        {"Command12", "魔羯座", "form109", "土象星座"},
    }},
    .chosenAgain = 4,
};

// The animals in the zodiac's order; each page is titled with its animal.
const Chooser kAnimals{
    .name = "Animals",
    .homeButton = "Command3",
    .homeTabs = 2,
    .homeCaption = "生肖分析",
    .form = "Form65",
    .title = "生肖",
    .pageSize = QSize(312, 201),
    .nameOnPage = [](FormWindow& page) { return page.windowTitle(); },
    .buttons = {{
        {"Command1", "鼠", "form77", "鼠"},
        {"Command2", "牛", "form78", "牛"},
        {"Command3", "虎", "form79", "虎"},
        {"Command4", "兔", "form80", "兔"},
        {"Command5", "龍", "form81", "龍"},
        {"Command6", "蛇", "form82", "蛇"},
        {"Command7", "馬", "form83", "馬"},
        {"Command8", "羊", "form84", "羊"},
        {"Command9", "猴", "form85", "猴"},
        {"Command10", "雞", "form86", "雞"},
        {"Command11", "狗", "form87", "狗"},
        {"Command12", "豬", "form88", "豬"},
    }},
    .chosenAgain = 5,
};

const Chooser* const kChoosers[] = {&kSigns, &kAnimals};

void PrintTo(const Chooser* chooser, std::ostream* out)
{
    *out << chooser->name;
}

// The caption of the focused button of the form on screen.
QString focusedCaption(const Program& program)
{
    FormWindow* window = program.visible();
    FormButton* button = window ? window->button(program.focused().toStdString()) : nullptr;
    return button ? button->text() : QString();
}

// From the home menu to the chooser with the keyboard alone.
void keyToChooser(Program& program, const Chooser& chooser, Qt::Key confirm = Qt::Key_Return)
{
    ASSERT_EQ(program.visibleName(), "Form00");
    for (int i = 0; i < chooser.homeTabs; ++i)
        program.key(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(program), chooser.homeCaption);
    program.key(confirm);
    ASSERT_EQ(program.visibleName(), chooser.form);
}

class ChooserTest : public ::testing::TestWithParam<const Chooser*> {
protected:
    const Chooser& chooser() const { return *GetParam(); }
};

std::string chooserName(const ::testing::TestParamInfo<const Chooser*>& info)
{
    return info.param->name;
}

// One chooser with one of the keys that press the focused button.
struct ChooserAndKey {
    const Chooser* chooser;
    Qt::Key key;
};

void PrintTo(const ChooserAndKey& row, std::ostream* out)
{
    *out << row.chooser->name << " " << QKeySequence(row.key).toString().toStdString();
}

std::vector<ChooserAndKey> choosersAndKeys()
{
    std::vector<ChooserAndKey> rows;
    for (const Chooser* chooser : kChoosers) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            rows.push_back({chooser, key});
    }
    return rows;
}

class ConfirmKey : public ::testing::TestWithParam<ChooserAndKey> {};

// One button of one chooser.
struct ChooserAndButton {
    const Chooser* chooser;
    std::size_t place;
    const ChooserButton& row() const { return chooser->buttons[place]; }
};

void PrintTo(const ChooserAndButton& row, std::ostream* out)
{
    *out << row.chooser->name << " " << row.row().button << " " << row.row().page;
}

std::vector<ChooserAndButton> choosersAndButtons()
{
    std::vector<ChooserAndButton> rows;
    for (const Chooser* chooser : kChoosers) {
        for (std::size_t place = 0; place < chooser->buttons.size(); ++place)
            rows.push_back({chooser, place});
    }
    return rows;
}

class ChooserButtonTest : public ::testing::TestWithParam<ChooserAndButton> {
protected:
    const Chooser& chooser() const { return *GetParam().chooser; }
    const ChooserButton& row() const { return GetParam().row(); }
};

}  // namespace

TEST_P(ChooserTest, OpensFromTheHomeMenuCentredWithItsFirstButtonFocused)
{
    Program program;
    ShowHideLog log(program);
    program.click(chooser().homeButton);
    EXPECT_EQ(log.events, (QStringList{"hide Form00", QStringLiteral("show ") + chooser().form}));
    EXPECT_TRUE(log.othersAt("hide Form00").isEmpty());
    ASSERT_EQ(program.visibleName(), chooser().form);
    FormWindow* window = program.visible();
    EXPECT_EQ(window->windowTitle(), chooser().title);
    EXPECT_EQ(window->size(), QSize(313, 97));
    EXPECT_TRUE(centredOnScreen(window));
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_EQ(program.focused(), "Command1");
    EXPECT_EQ(focusedCaption(program), chooser().buttons.front().caption);
}

TEST_P(ConfirmKey, AloneOpensTheChooserItsFirstPageAndGoesHomeAgain)
{
    const Chooser& chooser = *GetParam().chooser;
    const Qt::Key press = GetParam().key;
    const ChooserButton& first = chooser.buttons.front();
    Program program;
    keyToChooser(program, chooser, press);
    if (::testing::Test::HasFatalFailure())
        return;
    FormWindow* window = program.visible();
    EXPECT_EQ(window->windowTitle(), chooser.title);
    EXPECT_EQ(window->size(), QSize(313, 97));
    EXPECT_TRUE(centredOnScreen(window));
    EXPECT_EQ(program.focused(), "Command1");
    EXPECT_EQ(focusedCaption(program), first.caption);

    // On the chooser's first show the key presses its first button.
    program.key(press);
    ASSERT_EQ(program.visibleName(), first.page);
    FormWindow* page = program.visible();
    EXPECT_EQ(page->windowTitle(), first.pageTitle);
    EXPECT_EQ(chooser.nameOnPage(*page), first.caption);
    // The page's only button has the focus, and Tab cannot move it onto a
    // label.
    EXPECT_EQ(focusedCaption(program), "回首頁");
    program.key(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(program), "回首頁");
    program.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedCaption(program), "回首頁");

    program.key(press);
    EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
}

TEST_P(ChooserTest, TabVisitsTheTwelveButtonsRowByRowAndWraps)
{
    Program program;
    keyToChooser(program, chooser());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto& rows = chooser().buttons;
    const std::size_t n = rows.size();
    for (std::size_t step = 1; step <= n; ++step) {
        program.key(Qt::Key_Tab);
        const ChooserButton& expected = rows[step % n];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Tab";
        EXPECT_EQ(focusedCaption(program), expected.caption) << "after " << step << " Tab";
    }
    for (std::size_t step = 1; step <= n; ++step) {
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        const ChooserButton& expected = rows[(n - step) % n];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Shift+Tab";
        EXPECT_EQ(focusedCaption(program), expected.caption) << "after " << step << " Shift+Tab";
    }
    EXPECT_EQ(program.visibleName(), chooser().form) << "Tab presses nothing";
}

TEST_P(ChooserButtonTest, ShowsItsOwnPageFirstThenHidesTheChooserAndThePageHidesBeforeHomeShows)
{
    const QString form = chooser().form;
    const QString page = row().page;
    Program program;
    ShowHideLog log(program);
    program.click(chooser().homeButton);
    ASSERT_EQ(program.visibleName(), form);
    EXPECT_EQ(log.events, (QStringList{"hide Form00", "show " + form}));

    const QString pressed = program.visible()->button(row().button)->text();
    EXPECT_EQ(pressed, row().caption);
    log.clear();
    program.click(row().button);
    ASSERT_EQ(program.visibleName(), page);
    // The page comes first, while the chooser is still on screen.
    EXPECT_EQ(log.events, (QStringList{"show " + page, "hide " + form}));
    EXPECT_TRUE(log.othersAt("show " + page).contains(form));
    EXPECT_EQ(log.othersAt("hide " + form), QStringList{page});

    FormWindow* window = program.visible();
    EXPECT_EQ(window->windowTitle(), row().pageTitle);
    EXPECT_EQ(chooser().nameOnPage(*window), pressed);
    EXPECT_EQ(window->size(), chooser().pageSize);
    EXPECT_TRUE(centredOnScreen(window));
    EXPECT_EQ(focusedCaption(program), "回首頁");

    // "回首頁" hides the page first, with nothing else on screen, then shows
    // the home menu.
    program.click("Command1");
    EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
    EXPECT_EQ(log.events, (QStringList{"show " + page, "hide " + form, "hide " + page, "show Form00"}));
    EXPECT_TRUE(log.othersAt("hide " + page).isEmpty());
}

TEST_P(ChooserButtonTest, ByKeyboardOpensItsPage)
{
    const std::size_t k = GetParam().place;
    Program program;
    keyToChooser(program, chooser());
    if (::testing::Test::HasFatalFailure())
        return;
    for (std::size_t i = 0; i < k; ++i)
        program.key(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(program), row().caption);
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visibleName(), row().page);
    FormWindow* page = program.visible();
    EXPECT_EQ(page->windowTitle(), row().pageTitle);
    EXPECT_EQ(page->size(), chooser().pageSize);
    EXPECT_TRUE(page->isActiveWindow());
    EXPECT_FALSE(program.table().find(chooser().form)->isVisible());
}

TEST_P(ChooserButtonTest, ItsPagesOnlyButtonKeepsTheFocusAndEnterGoesHome)
{
    Program program;
    program.clickPath({chooser().homeButton, row().button});
    ASSERT_EQ(program.visibleName(), row().page);
    EXPECT_EQ(program.focused(), "Command1");
    EXPECT_EQ(focusedCaption(program), "回首頁");
    program.key(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(program), "回首頁");
    program.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedCaption(program), "回首頁");
    program.key(Qt::Key_Escape);
    EXPECT_EQ(program.visibleName(), row().page);
    program.key(Qt::Key_Return);
    EXPECT_EQ(program.visibleName(), "Form00");
    EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
}

TEST_P(ChooserTest, ComesBackWhereItWasWithTheFocusOnTheButtonChosenLastAndReopensTheSamePage)
{
    const ChooserButton& chosen = chooser().buttons[chooser().chosenAgain];
    Program program;
    program.click(chooser().homeButton);
    FormWindow* window = program.visible();
    ASSERT_NE(window, nullptr);
    const QPoint moved = window->pos() + QPoint(-70, 45);
    window->move(moved);
    window->resize(360, 140);
    settle();
    for (std::size_t i = 0; i < chooser().chosenAgain; ++i)
        program.key(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(program), chosen.caption);
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visibleName(), chosen.page);
    FormWindow* page = program.visible();
    page->move(page->pos() + QPoint(40, 25));
    const QPoint pageMovedTo = page->pos();
    program.click("Command1");  // 回首頁
    program.click(chooser().homeButton);

    ASSERT_EQ(program.visible(), window);
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(window->size(), QSize(360, 140));
    EXPECT_EQ(program.focused(), chosen.button);
    EXPECT_EQ(focusedCaption(program), chosen.caption);
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visible(), page);
    EXPECT_EQ(page->pos(), pageMovedTo);
    EXPECT_EQ(program.table().instances().size(), 3u);
}

TEST_P(ChooserTest, BackHomeShowsTheHomeMenuWhereItWasLeft)
{
    Program program;
    FormWindow* home = program.visible();
    ASSERT_NE(home, nullptr);
    const QPoint moved = home->pos() + QPoint(55, -40);
    home->move(moved);
    settle();
    keyToChooser(program, chooser());
    if (::testing::Test::HasFatalFailure())
        return;
    program.key(Qt::Key_Return);  // the first button
    ASSERT_EQ(program.visibleName(), chooser().buttons.front().page);
    program.key(Qt::Key_Return);  // 回首頁

    EXPECT_EQ(program.visibleForms(), QStringList{"Form00"}) << "the chooser stays hidden";
    ASSERT_EQ(program.visible(), home);
    EXPECT_EQ(home->pos(), moved);
    EXPECT_EQ(home->size(), QSize(313, 209));
    EXPECT_EQ(focusedCaption(program), chooser().homeCaption);
}

TEST_P(ChooserTest, ASecondVisitShowsTheSamePageWhereItWas)
{
    const ChooserButton& last = chooser().buttons.back();
    Program program;
    program.clickPath({chooser().homeButton, last.button});
    ASSERT_EQ(program.visibleName(), last.page);
    FormWindow* page = program.visible();
    const QPoint moved = page->pos() + QPoint(30, 25);
    page->move(moved);
    page->resize(340, 260);
    settle();
    const std::size_t instances = program.table().instances().size();

    program.clickPath({"Command1", chooser().homeButton, last.button});
    ASSERT_EQ(program.visible(), page);
    EXPECT_EQ(page->pos(), moved);
    EXPECT_EQ(page->size(), QSize(340, 260));
    EXPECT_EQ(program.table().instances().size(), instances) << "no window was built twice";
    EXPECT_EQ(chooser().nameOnPage(*page), last.caption);
}

INSTANTIATE_TEST_SUITE_P(Choosers, ChooserTest, ::testing::ValuesIn(kChoosers), chooserName);

INSTANTIATE_TEST_SUITE_P(Choosers, ConfirmKey, ::testing::ValuesIn(choosersAndKeys()),
                         [](const ::testing::TestParamInfo<ChooserAndKey>& info) {
                             const Qt::Key key = info.param.key;
                             return std::string(info.param.chooser->name) +
                                 (key == Qt::Key_Space       ? "_Space"
                                      : key == Qt::Key_Enter ? "_KeypadEnter"
                                                             : "_Return");
                         });

INSTANTIATE_TEST_SUITE_P(Choosers, ChooserButtonTest, ::testing::ValuesIn(choosersAndButtons()),
                         [](const ::testing::TestParamInfo<ChooserAndButton>& info) {
                             return std::string(info.param.chooser->name) + "_" + info.param.row().button + "_" +
                                 info.param.row().page;
                         });
