// SPDX-License-Identifier: MIT
// Checks on the description tables that catch transcription faults: names,
// captions, tab indexes, rectangles, encodings and route bindings.
#include "support/formnames.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// Checks the program's catalogue as plain data, with no window built. The catalogue's forms are
// compared with the formNames() list in both directions, then each listed form's controls are
// examined in a run of their own, and last the routes are followed from button to target form. The
// string helpers make owned strings from views, for set keys and failure messages.
std::string str(std::string_view text)
{
    return std::string(text);
}

// An index of 0 still counts as an index, because the optional is tested for presence: Label3 with
// index 0 becomes "Label3(0)", without one it stays "Label3".
std::string controlId(std::string_view name, std::optional<int> index)
{
    return index ? str(name) + "(" + std::to_string(*index) + ")" : str(name);
}

}  // namespace

// DescribedForm relies on isBig5 for its caption checks; the two refused strings show that the
// helper can say no.
TEST(Big5Helper, KnowsTheCharactersTheTextsUse)
{
    EXPECT_TRUE(isBig5("心理測驗　ＡＢ１２（）～…→●○、，。！：；"));
    EXPECT_FALSE(isBig5("简体"));  // simplified characters have no Big5 code
    EXPECT_FALSE(isBig5("ä"));
}

TEST(Tables, EveryFormOfTheProgramIsDescribedOnceUnderItsNameAndCaption)
{
    const Catalogue& catalogue = programCatalogue();
    std::set<std::string> seen;
    for (const Form* form : catalogue.forms()) {
        EXPECT_TRUE(seen.insert(str(form->name)).second) << "described twice: " << form->name;
        const FormName* entry = findFormName(form->name);
        // An assertion, since the next line dereferences the entry; an unknown form therefore ends
        // the test before the reverse check below.
        ASSERT_NE(entry, nullptr) << "not a form of the program: " << form->name;
        EXPECT_EQ(form->caption, entry->caption) << form->name;
    }
    for (const FormName& entry : formNames())
        EXPECT_TRUE(seen.count(str(entry.name))) << "no description yet: " << entry.name;
}

class DescribedForm : public ::testing::TestWithParam<std::string> {};

TEST_P(DescribedForm, ControlsHaveUniqueNamesGaplessTabIndexesAndWholePixelRectangles)
{
    const Form* form = programCatalogue().form(GetParam());
    ASSERT_NE(form, nullptr) << "no description of " << GetParam();
    const std::string where = str(form->name);
    std::set<std::string> names;
    std::vector<int> tabIndexes;
    const auto checkRect = [&](const TwipRect& r, const std::string& what) {
        for (int v : {r.left, r.top, r.width, r.height}) {
            // 375 twips is 25 whole pixels, while 380 leaves a remainder of 5. A value of -15
            // passes here too, so the sign needs the check that follows.
            EXPECT_EQ(v % 15, 0) << where << " " << what;
            EXPECT_GE(v, 0) << where << " " << what;
        }
    };
    checkRect(form->client, "client");
    EXPECT_FALSE(form->buttons.empty()) << where;
    for (const Label& label : form->labels) {
        const std::string id = controlId(label.name, label.index);
        EXPECT_TRUE(names.insert(id).second) << where << " " << id;
        tabIndexes.push_back(label.tabIndex);
        checkRect(label.rect, id);
        EXPECT_TRUE(isBig5(label.caption)) << where << " " << id << ": " << notInBig5(label.caption).toStdString();
    }
    for (const CommandButton& button : form->buttons) {
        // Buttons go into the same name set and tab index list as the labels, so neither may
        // repeat across the two kinds.
        EXPECT_TRUE(names.insert(str(button.name)).second) << where << " " << button.name;
        tabIndexes.push_back(button.tabIndex);
        checkRect(button.rect, str(button.name));
        EXPECT_TRUE(isBig5(button.caption)) << where << " " << button.name;
        EXPECT_EQ(button.caption.find_first_of("\r\n"), std::string_view::npos) << where << " " << button.name;
    }
    // A label array member and a plain label may not share a name.
    std::map<std::string, int> plainAndIndexed;
    // Bit 1 marks a plain label and bit 2 an array member, so 3 means both. The name set above
    // cannot notice this, as "Label3" and "Label3(0)" differ.
    for (const Label& label : form->labels)
        plainAndIndexed[str(label.name)] |= label.index ? 2 : 1;
    for (const auto& [name, kinds] : plainAndIndexed)
        EXPECT_NE(kinds, 3) << where << " " << name;
    std::sort(tabIndexes.begin(), tabIndexes.end());
    // Once sorted, each index must equal its position: 0, 1, 1 fails at position 2 for the
    // duplicate, and 0, 2 at position 1 for the gap.
    for (std::size_t i = 0; i < tabIndexes.size(); ++i)
        EXPECT_EQ(tabIndexes[i], int(i)) << where << ": tab indexes must run 0 to n-1";
    EXPECT_TRUE(isBig5(form->caption)) << where;
}

std::vector<std::string> everyForm()
{
    std::vector<std::string> names;
    for (const FormName& entry : formNames())
        names.emplace_back(entry.name);
    return names;
}

// The form name doubles as the test name, so it must be unique and keep to the characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Forms, DescribedForm, ::testing::ValuesIn(everyForm()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Tables, EveryRouteIsBoundToAButtonAndLeadsToADescribedForm)
{
    const Catalogue& catalogue = programCatalogue();
    std::set<std::pair<std::string, std::string>> bound;
    std::set<std::string> targets;
    for (const Route* route : catalogue.routes()) {
        const std::string where = str(route->form) + "." + str(route->control);
        // The key pairs form and control, since different forms reuse names such as Command1.
        EXPECT_TRUE(bound.insert({str(route->form), str(route->control)}).second) << "bound twice: " << where;
        const Form* form = catalogue.form(route->form);
        ASSERT_NE(form, nullptr) << where;
        const bool isButton = std::any_of(form->buttons.begin(), form->buttons.end(),
                                          [&](const CommandButton& b) { return b.name == route->control; });
        EXPECT_TRUE(isButton) << where << " is not a button";
        // An End route must name no target, and skipping the rest keeps its empty name out of the
        // lookup and the target set.
        if (route->shape == RouteShape::End) {
            EXPECT_TRUE(route->target.empty()) << where;
            continue;
        }
        EXPECT_NE(catalogue.form(route->target), nullptr) << where << " leads to undescribed " << route->target;
        EXPECT_NE(route->target, route->form) << where << " shows its own form";
        targets.insert(str(route->target));
    }
    // Holds for every described form, the home menu included: some route must lead back to it.
    for (const Form* form : catalogue.forms())
        EXPECT_TRUE(targets.count(str(form->name))) << "no route leads to " << form->name;
}
