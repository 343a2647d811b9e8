// SPDX-License-Identifier: MIT
// The way into the star-sign forecasts and back: the home menu's "星座運勢",
// the sign chooser's twelve buttons and the pages' "回首頁", worked with the
// keyboard and the mouse.
#include "support/program.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// The chooser's buttons in the order of the grid, row by row, with the page
// each one opens.
struct ChooserButton {
    const char* button;
    const char* sign;
    const char* page;
    const char* group;
};

const std::vector<ChooserButton>& chooserButtons()
{
    static const std::vector<ChooserButton> rows{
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
    };
    return rows;
}

QString focusedCaption(const Program& program)
{
    FormWindow* window = program.visible();
    FormButton* button = window ? window->button(program.focused().toStdString()) : nullptr;
    return button ? button->text() : QString();
}

void PrintTo(const ChooserButton& row, std::ostream* out)
{
    *out << row.button << " " << row.page;
}

class ConfirmKey : public ::testing::TestWithParam<Qt::Key> {};
class SignChooserButton : public ::testing::TestWithParam<ChooserButton> {};

}  // namespace

TEST_P(ConfirmKey, AloneOpensTheChooserOnAriesAndItsPage)
{
    {
        const Qt::Key press = GetParam();
        SCOPED_TRACE(press == Qt::Key_Return ? "Enter" : "Space");
        Program program;
        // The home menu's tab order reaches "星座運勢" last.
        for (int i = 0; i < 3; ++i)
            program.key(Qt::Key_Tab);
        ASSERT_EQ(focusedCaption(program), "星座運勢");
        program.key(press);

        ASSERT_EQ(program.visibleName(), "Form66");
        FormWindow* chooser = program.visible();
        EXPECT_EQ(chooser->windowTitle(), "星座");
        EXPECT_EQ(chooser->size(), QSize(313, 97));
        EXPECT_TRUE(centredOnScreen(chooser));
        EXPECT_EQ(program.focused(), "Command1");
        EXPECT_EQ(focusedCaption(program), "牡羊座");

        program.key(press);
        ASSERT_EQ(program.visibleName(), "form108");
        FormWindow* page = program.visible();
        EXPECT_EQ(page->windowTitle(), "火象星座");
        EXPECT_EQ(page->label("Label1")->caption(), "牡羊座");
        // The page's only button has the focus, and Tab cannot move it
        // onto a label.
        EXPECT_EQ(focusedCaption(program), "回首頁");
        program.key(Qt::Key_Tab);
        EXPECT_EQ(focusedCaption(program), "回首頁");
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusedCaption(program), "回首頁");

        program.key(press);
        EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
    }
}

INSTANTIATE_TEST_SUITE_P(SignChooser, ConfirmKey, ::testing::Values(Qt::Key_Return, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                             return info.param == Qt::Key_Space ? std::string("Space") : std::string("Enter");
                         });

TEST(SignChooser, TabVisitsTheTwelveSignsRowByRowAndWraps)
{
    Program program;
    program.click("Command1");
    ASSERT_EQ(program.visibleName(), "Form66");
    const auto& rows = chooserButtons();
    const int n = int(rows.size());

    for (int step = 1; step <= n; ++step) {
        program.key(Qt::Key_Tab);
        const ChooserButton& expected = rows[std::size_t(step % n)];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Tab";
        EXPECT_EQ(focusedCaption(program), expected.sign);
    }
    for (int step = 1; step <= n; ++step) {
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        const ChooserButton& expected = rows[std::size_t((n - step) % n)];
        EXPECT_EQ(program.focused(), expected.button) << "after " << step << " Shift+Tab";
        EXPECT_EQ(focusedCaption(program), expected.sign);
    }
    EXPECT_EQ(program.visibleName(), "Form66") << "Tab presses nothing";
}

TEST_P(SignChooserButton, ShowsItsOwnSignsPageFirstThenHidesTheChooser)
{
    Program program;
    ShowHideLog log(program);
    {
        const ChooserButton& row = GetParam();
        SCOPED_TRACE(row.sign);
        log.clear();
        program.click("Command1");
        ASSERT_EQ(program.visibleName(), "Form66");
        EXPECT_EQ(log.events, (QStringList{"hide Form00", "show Form66"}));

        const QString pressed = program.visible()->button(row.button)->text();
        EXPECT_EQ(pressed, row.sign);
        log.clear();
        program.click(row.button);
        ASSERT_EQ(program.visibleName(), row.page);
        // The page comes first, while the chooser is still on screen.
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("show ") + row.page, "hide Form66"}));
        EXPECT_TRUE(log.othersAt(QStringLiteral("show ") + row.page).contains("Form66"));
        EXPECT_EQ(log.othersAt("hide Form66"), QStringList{row.page});

        FormWindow* page = program.visible();
        EXPECT_EQ(page->windowTitle(), row.group);
        EXPECT_EQ(page->label("Label1")->caption(), pressed);
        EXPECT_EQ(page->size(), QSize(312, 239));
        EXPECT_TRUE(centredOnScreen(page));
        EXPECT_EQ(focusedCaption(program), "回首頁");

        log.clear();
        program.click("Command1");
        EXPECT_EQ(program.visibleForms(), QStringList{"Form00"});
        EXPECT_EQ(log.events, (QStringList{QStringLiteral("hide ") + row.page, "show Form00"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Signs, SignChooserButton, ::testing::ValuesIn(chooserButtons()),
                         [](const ::testing::TestParamInfo<ChooserButton>& info) {
                             return std::string(info.param.button) + "_" + info.param.page;
                         });

TEST(SignChooser, ComesBackWhereItWasWithTheFocusOnTheSignChosenLast)
{
    Program program;
    program.click("Command1");
    FormWindow* chooser = program.visible();
    ASSERT_NE(chooser, nullptr);
    const QPoint moved = chooser->pos() + QPoint(-70, 45);
    chooser->move(moved);
    chooser->resize(360, 140);
    settle();
    for (int i = 0; i < 4; ++i)
        program.key(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(program), "獅子座");
    program.key(Qt::Key_Return);
    ASSERT_EQ(program.visibleName(), "form104");
    program.click("Command1");
    program.click("Command1");

    ASSERT_EQ(program.visible(), chooser);
    EXPECT_EQ(chooser->pos(), moved);
    EXPECT_EQ(chooser->size(), QSize(360, 140));
    EXPECT_EQ(focusedCaption(program), "獅子座");
}

TEST(SignPages, BackHomeShowsTheHomeMenuWhereItWasLeft)
{
    Program program;
    FormWindow* home = program.visible();
    ASSERT_NE(home, nullptr);
    const QPoint moved = home->pos() + QPoint(55, -40);
    home->move(moved);
    settle();
    for (int i = 0; i < 3; ++i)
        program.key(Qt::Key_Tab);
    program.key(Qt::Key_Return);  // 星座運勢
    program.key(Qt::Key_Return);  // 牡羊座
    ASSERT_EQ(program.visibleName(), "form108");
    program.key(Qt::Key_Return);  // 回首頁

    EXPECT_EQ(program.visibleForms(), QStringList{"Form00"}) << "the chooser stays hidden";
    ASSERT_EQ(program.visible(), home);
    EXPECT_EQ(home->pos(), moved);
    EXPECT_EQ(home->size(), QSize(313, 209));
    EXPECT_EQ(focusedCaption(program), "星座運勢");
}

TEST(SignPages, ASecondVisitShowsTheSameWindowWhereItWas)
{
    Program program;
    program.clickPath({"Command1", "Command12"});
    ASSERT_EQ(program.visibleName(), "form109");
    FormWindow* page = program.visible();
    const QPoint moved = page->pos() + QPoint(30, 25);
    page->move(moved);
    page->resize(340, 260);
    settle();
    const std::size_t instances = program.table().instances().size();

    program.clickPath({"Command1", "Command1", "Command12"});
    ASSERT_EQ(program.visible(), page);
    EXPECT_EQ(page->pos(), moved);
    EXPECT_EQ(page->size(), QSize(340, 260));
    EXPECT_EQ(program.table().instances().size(), instances) << "no window was built twice";
    EXPECT_EQ(page->label("Label1")->caption(), "魔羯座");
}
