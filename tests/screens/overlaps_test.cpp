// SPDX-License-Identifier: MIT
// Where controls overlap and where they reach past the client area, on the
// built windows: each overlap as the area two controls share, each
// overhang as how far a control's edge lies past the client area's edge,
// both written here in twips (15 twips to the pixel at 96 dpi) from the
// forms' own layouts. Every other pair of controls must not meet, and
// every other control must lie inside the client area.
//
// Several of these overlaps cannot be seen in a grab: where two buttons
// or two labels of one colour meet, one covers the other's change.
#include "support/formnames.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vellimor;
using namespace vellimor::test;

namespace {

struct Twips {
    int left, top, width, height;
};

// Pixels at 96 dpi; every value in the layouts is a multiple of 15.
QRect pixels(const Twips& t)
{
    return QRect(t.left / 15, t.top / 15, t.width / 15, t.height / 15);
}

std::string text(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" + std::to_string(r.x()) + ","
        + std::to_string(r.y()) + ")";
}

// A test name from a control name: "Label3(0)" becomes "Label3_0".
std::string nameOf(const std::string& control)
{
    std::string name;
    for (char c : control) {
        if (c == '(')
            name += '_';
        else if (c != ')')
            name += c;
    }
    return name;
}

// Two controls that share `area`, in twips from the client area's
// top-left corner.
struct Overlap {
    std::string form;
    std::string a;
    std::string b;
    Twips area;
};

void PrintTo(const Overlap& row, std::ostream* out)
{
    *out << row.form << " " << row.a << " and " << row.b;
}

enum class Edge { Right, Bottom };

// How far a control's right or bottom edge lies past the client area's
// (0: it ends exactly there; less than 0: short of it).
struct Overhang {
    std::string form;
    std::string control;
    Edge edge;
    int twips;
};

void PrintTo(const Overhang& row, std::ostream* out)
{
    *out << row.form << " " << row.control << (row.edge == Edge::Right ? " right " : " bottom ") << row.twips;
}

std::vector<std::string> numbered(const char* prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(prefix + std::to_string(n));
    return names;
}

const std::vector<std::string> kSignPages = numbered("form", 100, 111);
const std::vector<std::string> kAnimalPages = numbered("form", 77, 88);
const std::vector<std::string> kPersonalityResults = numbered("Form", 57, 64);
const std::vector<std::string> kChoosers{"Form66", "Form65"};

// The chooser grid: columns at 0, 1560 and 3120, rows at 0, 360, 720 and
// 1080, every button 1575 x 375, numbered row by row.
constexpr int kGridColumns[] = {0, 1560, 3120};
constexpr int kGridRows[] = {0, 360, 720, 1080};

std::string gridButton(int row, int column)
{
    return "Command" + std::to_string(row * 3 + column + 1);
}

std::vector<Overlap> overlaps()
{
    std::vector<Overlap> rows{
        // The home menu: the buttons' common edges, the title band's and
        // the maker line's, and the credit lines among themselves.
        {"Form00", "Command0", "Label1", {0, 840, 4695, 15}},
        {"Form00", "Command3", "Command1", {2280, 1320, 15, 495}},
        {"Form00", "Command3", "Command0", {0, 1320, 2295, 15}},
        {"Form00", "Command1", "Command0", {2280, 1320, 2415, 15}},
        {"Form00", "Command3", "Command2", {0, 1800, 2295, 15}},
        {"Form00", "Command1", "Command2", {2280, 1800, 2415, 15}},
        {"Form00", "Command2", "Label2", {0, 2280, 4695, 15}},
        {"Form00", "Label4", "Label2", {2880, 2400, 1815, 135}},
        {"Form00", "Label3", "Label2", {0, 2520, 2775, 15}},
    };
    // "觀看財運" over the bottom of the result text.
    for (const std::string& form : kPersonalityResults)
        rows.push_back({form, "Command3", "Label1", {120, 3720, 4335, 495}});
    // The chooser grids: each button with its right neighbour, the one
    // below it and the two diagonal ones at the inner corners.
    for (const std::string& form : kChoosers) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (c < 2)
                    rows.push_back({form, gridButton(r, c), gridButton(r, c + 1), {kGridColumns[c + 1], kGridRows[r], 15, 375}});
                if (r < 3)
                    rows.push_back({form, gridButton(r, c), gridButton(r + 1, c), {kGridColumns[c], kGridRows[r + 1], 1575, 15}});
                if (r < 3 && c < 2) {
                    rows.push_back({form, gridButton(r, c), gridButton(r + 1, c + 1), {kGridColumns[c + 1], kGridRows[r + 1], 15, 15}});
                    rows.push_back({form, gridButton(r, c + 1), gridButton(r + 1, c), {kGridColumns[c + 1], kGridRows[r + 1], 15, 15}});
                }
            }
        }
    }
    // The sign pages: the name band over the forecast, the back-home
    // button over the forecast's bottom; the name band is 120 twips lower
    // on two pages, and the forecast 120 twips longer on one.
    for (const std::string& form : kSignPages) {
        const bool lowBand = form == "form106" || form == "form108";
        rows.push_back({form, "Label1", "Label2", {0, lowBand ? 960 : 1080, 4695, 15}});
        rows.push_back({form, "Command1", "Label2", {0, 3240, 4695, form == "form111" ? 135 : 15}});
    }
    // The animal pages: the text box over the title row, the two columns,
    // the title row over the rating row, and the back-home button over the
    // ratings; where the columns and the rows meet, four labels share a
    // 15-twip square.
    for (const std::string& form : kAnimalPages) {
        rows.push_back({form, "Label4", "Label2(1)", {1560, 1800, 855, 15}});
        rows.push_back({form, "Label4", "Label1(0)", {2400, 1800, 2295, 15}});
        rows.push_back({form, "Label2(1)", "Label1(0)", {2400, 1800, 15, 495}});
        rows.push_back({form, "Label3(0)", "Label3(1)", {2400, 2280, 15, 375}});
        rows.push_back({form, "Label2(1)", "Label3(0)", {0, 2280, 2415, 15}});
        rows.push_back({form, "Label1(0)", "Label3(1)", {2400, 2280, 2415, 15}});
        rows.push_back({form, "Label2(1)", "Label3(1)", {2400, 2280, 15, 15}});
        rows.push_back({form, "Label1(0)", "Label3(0)", {2400, 2280, 15, 15}});
        rows.push_back({form, "Command1", "Label3(0)", {0, 2640, 2415, 15}});
        rows.push_back({form, "Command1", "Label3(1)", {2400, 2640, 2295, 15}});
    }
    return rows;
}

std::vector<Overhang> overhangs()
{
    std::vector<Overhang> rows{
        // The home menu's full-width controls end at its right edge; the
        // lowest 120 twips are bare form.
        {"Form00", "Label1", Edge::Right, 0},
        {"Form00", "Command0", Edge::Right, 0},
        {"Form00", "Command1", Edge::Right, 0},
        {"Form00", "Command2", Edge::Right, 0},
        {"Form00", "Label2", Edge::Right, 0},
        {"Form00", "Label4", Edge::Right, 0},
        {"Form00", "Label4", Edge::Bottom, -120},
    };
    // The grids cover the choosers exactly.
    for (const std::string& form : kChoosers) {
        for (int r = 0; r < 4; ++r)
            rows.push_back({form, gridButton(r, 2), Edge::Right, 0});
        for (int c = 0; c < 3; ++c)
            rows.push_back({form, gridButton(3, c), Edge::Bottom, 0});
    }
    for (const std::string& form : kSignPages) {
        for (const char* control : {"Label1", "Label2", "Command1"})
            rows.push_back({form, control, Edge::Right, 15});
        rows.push_back({form, "Command1", Edge::Bottom, 30});
    }
    for (const std::string& form : kAnimalPages) {
        rows.push_back({form, "Label1(0)", Edge::Right, 135});
        rows.push_back({form, "Label3(1)", Edge::Right, 135});
        rows.push_back({form, "Label4", Edge::Right, 15});
        rows.push_back({form, "Command1", Edge::Right, 15});
        rows.push_back({form, "Command1", Edge::Bottom, 0});
    }
    return rows;
}

// The form's built window, and its control of that name.
FormWindow* windowOf(Program& program, const std::string& form)
{
    return program.table().findOrBuild(form);
}

QWidget* controlOf(FormWindow* window, const std::string& name)
{
    return window->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
}

// Every label and button of a window.
std::vector<QWidget*> controlsOf(FormWindow* window)
{
    std::vector<QWidget*> controls;
    for (LabelWidget* label : window->labels())
        controls.push_back(label);
    for (FormButton* button : window->buttons())
        controls.push_back(button);
    return controls;
}

class ControlOverlap : public ::testing::TestWithParam<Overlap> {};

TEST_P(ControlOverlap, SharesItsStatedArea)
{
    const Overlap& row = GetParam();
    Program program;
    FormWindow* window = windowOf(program, row.form);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->dpi(), 96);
    QWidget* a = controlOf(window, row.a);
    QWidget* b = controlOf(window, row.b);
    ASSERT_NE(a, nullptr) << row.a;
    ASSERT_NE(b, nullptr) << row.b;
    const QRect shared = a->geometry() & b->geometry();
    EXPECT_EQ(text(shared), text(pixels(row.area)))
        << row.a << " " << text(a->geometry()) << ", " << row.b << " " << text(b->geometry());
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlOverlap, ::testing::ValuesIn(overlaps()),
                         [](const ::testing::TestParamInfo<Overlap>& info) {
                             return info.param.form + "_" + nameOf(info.param.a) + "_" + nameOf(info.param.b);
                         });

class ControlOverhang : public ::testing::TestWithParam<Overhang> {};

TEST_P(ControlOverhang, ReachesItsStatedDistancePastTheEdge)
{
    const Overhang& row = GetParam();
    Program program;
    FormWindow* window = windowOf(program, row.form);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->dpi(), 96);
    QWidget* control = controlOf(window, row.control);
    ASSERT_NE(control, nullptr) << row.control;
    const QRect box = control->geometry();
    const QSize client = window->clientSize();
    const int past = row.edge == Edge::Right ? box.x() + box.width() - client.width()
                                             : box.y() + box.height() - client.height();
    EXPECT_EQ(past, row.twips / 15) << row.control << " " << text(box) << " in a client area of "
                                    << client.width() << "x" << client.height();
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlOverhang, ::testing::ValuesIn(overhangs()),
                         [](const ::testing::TestParamInfo<Overhang>& info) {
                             return info.param.form + "_" + nameOf(info.param.control)
                                 + (info.param.edge == Edge::Right ? "_Right" : "_Bottom");
                         });

// Every form: no two controls meet but the listed ones, and no control
// reaches past the client area but the listed ones. The question forms,
// the remark forms and the money-fortune results list none.
class FormLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(FormLayout, OnlyTheListedControlsOverlapOrReachPastTheClientArea)
{
    const std::string& form = GetParam();
    std::set<std::pair<std::string, std::string>> listed;
    for (const Overlap& row : overlaps()) {
        if (row.form == form) {
            listed.insert({row.a, row.b});
            listed.insert({row.b, row.a});
        }
    }
    std::set<std::pair<std::string, Edge>> reaching;
    for (const Overhang& row : overhangs()) {
        if (row.form == form && row.twips > 0)
            reaching.insert({row.control, row.edge});
    }

    Program program;
    FormWindow* window = windowOf(program, form);
    ASSERT_NE(window, nullptr);
    const std::vector<QWidget*> controls = controlsOf(window);
    ASSERT_FALSE(controls.empty());
    const QRect client(QPoint(0, 0), window->clientSize());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string a = controls[i]->objectName().toStdString();
        const QRect box = controls[i]->geometry();
        EXPECT_GE(box.left(), 0) << a;
        EXPECT_GE(box.top(), 0) << a;
        if (!reaching.count({a, Edge::Right})) {
            EXPECT_LE(box.x() + box.width(), client.width()) << a << " " << text(box) << " reaches past the right edge";
        }
        if (!reaching.count({a, Edge::Bottom})) {
            EXPECT_LE(box.y() + box.height(), client.height()) << a << " " << text(box) << " reaches past the bottom";
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const std::string b = controls[j]->objectName().toStdString();
            if (!listed.count({a, b})) {
                EXPECT_FALSE(box.intersects(controls[j]->geometry()))
                    << a << " " << text(box) << " meets " << b << " " << text(controls[j]->geometry());
            }
        }
    }
}

std::vector<std::string> everyForm()
{
    std::vector<std::string> names;
    for (const FormName& entry : formNames())
        names.emplace_back(entry.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Forms, FormLayout, ::testing::ValuesIn(everyForm()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
