// SPDX-License-Identifier: MIT
// What a screen reader is told: each form is a window named by its caption;
// an animal page's picture is an image named by the animal; a rating is
// named by its title and how many of its dots are filled; names carry line
// breaks as "\n". (The offscreen platform has no accessibility bridge, so
// the announcement of a window brought to the front is not seen here.)
#include "support/formnames.h"
#include "support/program.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <array>

using namespace vellimor;
using namespace vellimor::test;

namespace {

struct AccessibleForm {
    const char* name;
    QStringList path;  // presses from the home menu
    const char* form;
    const char* caption;
};

class FormAccessibility : public ::testing::TestWithParam<AccessibleForm> {};

TEST_P(FormAccessibility, IsAWindowNamedByItsCaption)
{
    const AccessibleForm& c = GetParam();
    Program program;
    program.clickPath(c.path);
    ASSERT_EQ(program.visibleName(), c.form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(program.visible());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8(c.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormAccessibility,
    ::testing::Values(AccessibleForm{"HomeMenu", {}, "Form00", "首頁"},
                      AccessibleForm{"FirstQuestion", {"Command0"}, "Form0", "心理測驗"},
                      AccessibleForm{"SignChooser", {"Command1"}, "Form66", "星座"},
                      AccessibleForm{"AnimalPage", {"Command3", "Command1"}, "form77", "鼠"}),
    [](const ::testing::TestParamInfo<AccessibleForm>& info) { return std::string(info.param.name); });

// The animal pages, each reached from the chooser by its button.
struct AnimalPage {
    const char* name;
    const char* button;  // on the animal chooser
    const char* form;
    const char* animal;
    const char* romance;   // the name of the rating under 桃花運, on the left
    const char* windfall;  // the name of the rating under 偏財運, on the right
};

void PrintTo(const AnimalPage& row, std::ostream* out)
{
    *out << row.name;
}

class AnimalPageAccessibility : public ::testing::TestWithParam<AnimalPage> {
protected:
    FormWindow* open()
    {
        program.clickPath({"Command3", GetParam().button});  // 生肖分析, then the animal
        EXPECT_EQ(program.visibleName(), GetParam().form);
        return program.visible();
    }

    Program program;
};

TEST_P(AnimalPageAccessibility, ThePictureIsAnImageNamedByTheAnimal)
{
    FormWindow* page = open();
    ASSERT_NE(page, nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->childCount(), 0);
    QAccessibleInterface* picture = window->child(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QString::fromUtf8(GetParam().animal));
    EXPECT_FALSE(picture->state().invisible);
    EXPECT_EQ(picture->parent(), window);
    EXPECT_EQ(window->indexOfChild(picture), 0);
    // Where it is painted: the client area's top-left 100 x 120 pixels.
    const QRect where(page->mapToGlobal(QPoint(0, 0)), QSize(100, 120));
    EXPECT_EQ(picture->rect(), where);
    EXPECT_EQ(window->childAt(where.center().x(), where.center().y()), picture);
    // Where 回首頁 covers the ratings' bottom row, the button is what lies there.
    const QPoint covered = page->mapToGlobal(QPoint(50, 176));
    QAccessibleInterface* top = window->childAt(covered.x(), covered.y());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Button);
    EXPECT_EQ(top->text(QAccessible::Name), QStringLiteral("回首頁"));
    QAccessibleImageInterface* image = picture->imageInterface();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageDescription(), QString::fromUtf8(GetParam().animal));
    EXPECT_EQ(image->imageSize(), QSize(100, 120));
    // The labels and the button follow it, each once.
    int labels = 0;
    int buttons = 0;
    for (int i = 1; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(window->indexOfChild(child), i);
        labels += child->role() == QAccessible::StaticText;
        buttons += child->role() == QAccessible::Button;
    }
    EXPECT_EQ(labels, 5);
    EXPECT_EQ(buttons, 1);
}

TEST_P(AnimalPageAccessibility, EachRatingIsNamedByItsTitleAndCount)
{
    FormWindow* page = open();
    ASSERT_NE(page, nullptr);
    QAccessibleInterface* left = QAccessible::queryAccessibleInterface(page->label("Label3", 0));
    QAccessibleInterface* right = QAccessible::queryAccessibleInterface(page->label("Label3", 1));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->text(QAccessible::Name), QString::fromUtf8(GetParam().romance));
    EXPECT_EQ(right->text(QAccessible::Name), QString::fromUtf8(GetParam().windfall));
    // The titles themselves are read as they are.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->label("Label2", 1))->text(QAccessible::Name),
              QStringLiteral("桃花運"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->label("Label1", 0))->text(QAccessible::Name),
              QStringLiteral("偏財運"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AnimalPageAccessibility,
    ::testing::Values(AnimalPage{"Rat", "Command1", "form77", "鼠", "桃花運：五個圓點中的兩個", "偏財運：五個圓點中的兩個"},
                      AnimalPage{"Ox", "Command2", "form78", "牛", "桃花運：五個圓點中的一個", "偏財運：五個圓點中的兩個"},
                      AnimalPage{"Dragon", "Command5", "form81", "龍", "桃花運：五個圓點中的四個", "偏財運：五個圓點中的五個"},
                      AnimalPage{"Goat", "Command8", "form84", "羊", "桃花運：五個圓點中的一個", "偏財運：五個圓點中的五個"},
                      AnimalPage{"Pig", "Command12", "form88", "豬", "桃花運：五個圓點中的兩個", "偏財運：五個圓點中的一個"}),
    [](const ::testing::TestParamInfo<AnimalPage>& info) { return std::string(info.param.name); });

// Which label names a rating, on a made-up form: the nearest one above it
// whose box spans the rating's middle, whatever the names and tab order; a
// rating with none above it says its count alone.
constexpr std::array<Label, 6> kRatingLabels{{
    {.name = "Label1", .caption = "上", .rect = {0, 0, 1200, 300}, .tabIndex = 0},
    {.name = "Label2", .caption = "甲\r\n", .rect = {0, 300, 1200, 300}, .tabIndex = 1},
    {.name = "Label3", .caption = "乙", .rect = {1185, 300, 1200, 300}, .tabIndex = 2},
    {.name = "Label4", .caption = "●○○", .rect = {0, 585, 1200, 300}, .tabIndex = 5},
    {.name = "Label5", .caption = "●●○○", .rect = {1185, 585, 1200, 300}, .tabIndex = 3},
    {.name = "Label6", .caption = "○", .rect = {2400, 585, 600, 300}, .tabIndex = 4},
}};
constexpr std::array<CommandButton, 1> kRatingButtons{{
    {.name = "Command1", .caption = "結束", .rect = {0, 1200, 1200, 300}, .tabIndex = 6},
}};
constexpr std::array<Form, 1> kRatingForms{{
    {.name = "Form00", .caption = "評", .client = {60, 345, 3000, 1500},
     .startUpPosition = StartUpPosition::CentreScreen,
     .labels = kRatingLabels, .buttons = kRatingButtons},
}};

const Catalogue& ratingCatalogue()
{
    static const std::array<FormSet, 1> sets{{{kRatingForms, {}}}};
    static const Catalogue catalogue(sets);
    return catalogue;
}

struct RatingName {
    const char* label;
    const char* name;
};

class RatingTitle : public ::testing::TestWithParam<RatingName> {};

TEST_P(RatingTitle, IsTheLabelDirectlyAboveInTheSameColumn)
{
    Program program(ratingCatalogue());
    LabelWidget* rating = program.visible()->label(GetParam().label);
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rating)->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Layout, RatingTitle,
    ::testing::Values(
        // Under 甲 (its line break dropped), not the farther 上; 乙 overlaps
        // the column by a pixel but does not span its middle.
        RatingName{"Label4", "甲：三個圓點中的一個"},
        RatingName{"Label5", "乙：四個圓點中的兩個"},
        RatingName{"Label6", "一個圓點中的零個"}),
    [](const ::testing::TestParamInfo<RatingName>& info) { return std::string(info.param.label); });

// A form without a picture holds only its labels and buttons.
TEST(FormAccessibilityChildren, AFormWithoutAPictureHasNoImage)
{
    Program program;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(program.visible());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->childCount(), int(program.visible()->labels().size() + program.visible()->buttons().size()));
    for (int i = 0; i < window->childCount(); ++i)
        EXPECT_NE(window->child(i)->role(), QAccessible::Graphic) << i;
}

// The names of a window's accessible children, in their order.
QStringList childNames(QWidget* window)
{
    QStringList names;
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; i < form->childCount(); ++i)
        names << form->child(i)->text(QAccessible::Name);
    return names;
}

// A screen reader reads a form in one order, labels top to bottom and then
// the buttons in tab order, wherever the focus is: the focused button
// standing above its neighbours does not move it in that order.
TEST(FormAccessibilityChildren, TheReadingOrderDoesNotFollowTheFocus)
{
    Program program;
    const QStringList atShow = childNames(program.visible());
    ASSERT_EQ(atShow.size(), 8);
    EXPECT_EQ(atShow.mid(4), (QStringList{QStringLiteral("心理測驗"), QStringLiteral("離開"), QStringLiteral("生肖分析"),
                                          QStringLiteral("星座運勢")}));
    for (int i = 0; i < 3; ++i) {
        program.key(Qt::Key_Tab);
        EXPECT_EQ(childNames(program.visible()), atShow) << "focus on " << program.focused().toStdString();
    }
}

// Every label of every form, as a screen reader gets it: its caption with
// each line break as "\n" and no carriage return left; ratings aside.
class LabelNames : public ::testing::TestWithParam<FormName> {};

TEST_P(LabelNames, CarryLineBreaksAsNewlines)
{
    Program program;
    FormWindow* window = program.table().findOrBuild(GetParam().name);
    ASSERT_NE(window, nullptr);
    for (LabelWidget* label : window->labels()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QString name = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        EXPECT_FALSE(name.contains(u'\r')) << name.toStdString();
        if (!label->caption().contains(u'●')) {
            // CR LF, and a lone CR (one result text ends with one), is a
            // line break.
            EXPECT_EQ(name, QString(label->caption()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, LabelNames, ::testing::ValuesIn(formNames().begin(), formNames().end()),
                         [](const ::testing::TestParamInfo<FormName>& info) { return std::string(info.param.name); });

}  // namespace
