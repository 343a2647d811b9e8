// SPDX-License-Identifier: MIT
// What a screen reader is told: each form is a window named by its caption;
// a rating says how many of its dots are filled. (The offscreen platform has
// no accessibility bridge, so the announcement of a window brought to the
// front is not seen here.)
#include "support/program.h"

#include <QAccessible>

#include <gtest/gtest.h>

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

TEST(RatingAccessibility, ARatingTellsHowManyOfItsDotsAreFilled)
{
    Program program;
    program.clickPath({"Command3", "Command1"});  // 生肖分析, 鼠
    FormWindow* page = program.visible();
    ASSERT_NE(page, nullptr);
    QAccessibleInterface* rating = QAccessible::queryAccessibleInterface(page->label("Label3", 0));
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->text(QAccessible::Name), QString::fromUtf8("●●○○○"));
    EXPECT_EQ(rating->text(QAccessible::Description), QString::fromUtf8("五個圓點中的兩個"));
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(page->label("Label2", 1));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text(QAccessible::Description).isEmpty()) << "only ratings get a description";
}

}  // namespace
