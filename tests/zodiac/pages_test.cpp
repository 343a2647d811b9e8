// SPDX-License-Identifier: MIT
// The twelve animal pages as the user sees them: captions, ratings, fonts and
// a grab of the client area (the picture's pixels are not looked at here).
#include "support/pixels.h"
#include "support/program.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace vellimor;
using namespace vellimor::test;

namespace {

struct PageRow {
    const char* button;  // on the chooser
    const char* page;
    const char* animal;
    int romance;   // dots under 桃花運
    int windfall;  // dots under 偏財運
};

constexpr std::array<PageRow, 12> kPages{{
    {"Command1", "form77", "鼠", 2, 2},
    {"Command2", "form78", "牛", 1, 2},
    {"Command3", "form79", "虎", 2, 4},
    {"Command4", "form80", "兔", 3, 1},
    {"Command5", "form81", "龍", 4, 5},
    {"Command6", "form82", "蛇", 2, 4},
    {"Command7", "form83", "馬", 4, 2},
    {"Command8", "form84", "羊", 1, 5},
    {"Command9", "form85", "猴", 3, 4},
    {"Command10", "form86", "雞", 1, 3},
    {"Command11", "form87", "狗", 1, 2},
    {"Command12", "form88", "豬", 2, 1},
}};

QString rating(int filled)
{
    return QString(filled, QChar(u'●')) + QString(5 - filled, QChar(u'○'));
}

const QColor kLightOrange(255, 192, 128);
const QColor kDarkOrange(192, 64, 0);
const QColor kLightPink(255, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(255, 255, 192);
const QColor kOlive(192, 192, 0);

// Pixel areas at 96 dpi (15 twips to the pixel). Each stays clear of the
// one-pixel overlaps between neighbouring controls.
const QRect kLeftTitle(1, 121, 158, 30);     // 桃花運, 0..160 x 120..153
const QRect kRightTitle(162, 121, 150, 30);  // 偏財運, 160..321 x 120..153, cut at 312
const QRect kLeftRating(1, 153, 158, 22);    // 0..160 x 152..177, the button from 176
const QRect kRightRating(162, 153, 150, 22);
const QRect kText(104, 0, 208, 120);         // Label4, 104..313 x 0..121

Ink inkIn(const QImage& image, const QRect& area, const QColor& back, const QColor& text)
{
    return inkHalfwayToText(image, area, back, text);
}

long countNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    return pixelsNear(image, area, colour, tolerance).count;
}

// The ink of each of the five dots of a rating, the row's inked width cut
// into five equal cells.
std::array<int, 5> dotInk(const QImage& image, const QRect& area, const QColor& back, const QColor& text)
{
    const Ink row = inkIn(image, area, back, text);
    std::array<int, 5> cells{};
    if (row.count == 0)
        return cells;
    const double width = (row.right() - row.left() + 1) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const int left = row.left() + int(std::lround(i * width));
        const int right = row.left() + int(std::lround((i + 1) * width)) - 1;
        cells[std::size_t(i)] = int(inkIn(image, QRect(QPoint(left, area.top()), QPoint(right, area.bottom())), back, text).count);
    }
    return cells;
}

FormWindow* openPage(Program& program, const PageRow& row)
{
    program.clickPath({"Command3", row.button});
    if (program.visibleName() != row.page)
        return nullptr;
    return program.visible();
}

void PrintTo(const PageRow& row, std::ostream* out)
{
    *out << row.page;
}

class AnimalPageRow : public ::testing::TestWithParam<PageRow> {};

}  // namespace

TEST_P(AnimalPageRow, ShowsItsAnimalTheTwoFortuneTitlesAndItsRatings)
{
    const PageRow& row = GetParam();
    SCOPED_TRACE(row.page);
    Program program;
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), row.animal);
    ASSERT_NE(page->label("Label1", 0), nullptr);
    ASSERT_NE(page->label("Label2", 1), nullptr);
    ASSERT_NE(page->label("Label3", 0), nullptr);
    ASSERT_NE(page->label("Label3", 1), nullptr);
    EXPECT_EQ(page->label("Label1", 0)->caption(), "偏財運");
    EXPECT_EQ(page->label("Label2", 1)->caption(), "桃花運");
    EXPECT_EQ(page->label("Label3", 0)->caption(), rating(row.romance));
    EXPECT_EQ(page->label("Label3", 1)->caption(), rating(row.windfall));
    EXPECT_EQ(page->button("Command1")->text(), "回首頁");
    EXPECT_EQ(page->buttons().size(), 1u);
}

TEST(AnimalPage, TextInTheUiFontAtRegularWeightTitlesAndRatingsInBoldMing)
{
    Program program;
    FormWindow* page = openPage(program, kPages[0]);
    ASSERT_NE(page, nullptr);
    const QFont text = page->label("Label4")->font();
    EXPECT_EQ(text.family(), QApplication::font().family());
    EXPECT_EQ(text.pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_EQ(text.weight(), QFont::Normal);
    EXPECT_EQ(page->button("Command1")->font().weight(), QFont::Normal);
    EXPECT_EQ(page->button("Command1")->font().family(), QApplication::font().family());
    for (const auto& [name, index, points] : {std::tuple{"Label1", 0, 18.0}, std::tuple{"Label2", 1, 18.0},
                                              std::tuple{"Label3", 0, 12.0}, std::tuple{"Label3", 1, 12.0}}) {
        SCOPED_TRACE(std::string(name) + "(" + std::to_string(index) + ")");
        const QFont font = page->label(name, index)->font();
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_EQ(font.pointSizeF(), points);
        // In the Ming face, as the user-interface font is too.
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QApplication::font()).family());
    }
}

TEST_P(AnimalPageRow, TitlesAndRatingsInTheirColumnsColours)
{
    struct Probe {
        const char* where;
        QRect area;
        QColor back, text, other;
    };
    const std::array<Probe, 4> probes{{
        {"桃花運", kLeftTitle, kLightPink, kRed, kOlive},
        {"偏財運", kRightTitle, kLightYellow, kOlive, kRed},
        {"left rating", kLeftRating, kLightPink, kRed, kOlive},
        {"right rating", kRightRating, kLightYellow, kOlive, kRed},
    }};
    const PageRow& row = GetParam();
    SCOPED_TRACE(row.page);
    Program program;
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QImage image = grabClient(page);
    ASSERT_EQ(image.size(), QSize(312, 201));
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.where);
        // The box's corners show its back colour, its glyphs its text
        // colour, and nothing of the other column's text colour.
        EXPECT_TRUE(near(image.pixelColor(probe.area.topLeft()), probe.back, 2));
        EXPECT_TRUE(near(image.pixelColor(probe.area.bottomRight()), probe.back, 2));
        EXPECT_GT(countNear(image, probe.area, probe.text, 8), 20);
        EXPECT_EQ(countNear(image, probe.area, probe.other, 8), 0);
    }
    // The form's light orange between the picture and the text.
    EXPECT_TRUE(near(image.pixelColor(101, 60), kLightOrange, 2));
}

TEST_P(AnimalPageRow, RatingRowShowsItsFilledDotsFirstThenEmptyOnes)
{
    const PageRow& row = GetParam();
    SCOPED_TRACE(row.page);
    Program program;
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QImage image = grabClient(page);
    for (const auto& [side, area, back, text, filled] :
         {std::tuple{"桃花運", kLeftRating, kLightPink, kRed, row.romance},
          std::tuple{"偏財運", kRightRating, kLightYellow, kOlive, row.windfall}}) {
        SCOPED_TRACE(side);
        const std::array<int, 5> dots = dotInk(image, area, back, text);
        for (int i = 0; i < 5; ++i) {
            EXPECT_GT(dots[std::size_t(i)], 0) << "dot " << i << " shows nothing";
            for (int j = filled; j < 5 && i < filled; ++j) {
                EXPECT_GT(dots[std::size_t(i)], 2 * dots[std::size_t(j)])
                    << "filled dot " << i << " against empty dot " << j;
            }
        }
        // Filled dots alike, empty dots alike.
        for (int i = 1; i < filled; ++i)
            EXPECT_NEAR(dots[std::size_t(i)], dots[0], dots[0] / 5) << "filled dot " << i;
        for (int j = filled + 1; j < 5; ++j)
            EXPECT_NEAR(dots[std::size_t(j)], dots[std::size_t(filled)], std::max(3, dots[std::size_t(filled)] / 5))
                << "empty dot " << j;
    }
}

TEST(AnimalPageGrab, RightColumnIsCutAtTheClientEdgeWithItsCaptionsWhole)
{
    Program program;
    FormWindow* page = openPage(program, kPages[4]);  // 龍, five dots on the right
    ASSERT_NE(page, nullptr);
    const QImage image = grabClient(page);
    ASSERT_EQ(image.width(), 312);

    // The right column fills the client area up to its last pixel column.
    EXPECT_TRUE(near(image.pixelColor(311, 121), kLightYellow, 2));
    EXPECT_TRUE(near(image.pixelColor(311, 165), kLightYellow, 2));

    // Its captions are centred over the full width, 160..321 (centre 240.5),
    // and so stand right of the visible part's centre (235.5); no glyph
    // reaches the edge where the column is cut.
    for (const auto& [what, area] : {std::pair{"偏財運", kRightTitle}, std::pair{"●●●●●", kRightRating}}) {
        SCOPED_TRACE(what);
        const Ink ink = inkIn(image, area, kLightYellow, kOlive);
        ASSERT_GT(ink.count, 0);
        EXPECT_GT(ink.left(), 162);
        EXPECT_LT(ink.right(), 308);
        EXPECT_NEAR(ink.centreX(), 240.5, 2.5);
    }
    const Ink title = inkIn(image, kRightTitle, kLightYellow, kOlive);
    const Ink left = inkIn(image, kLeftTitle, kLightPink, kRed);
    // The two titles, three characters each in the same font, are as wide.
    EXPECT_NEAR(title.right() - title.left(), left.right() - left.left(), 4);
    EXPECT_NEAR(left.centreX(), 80.0, 2.5);

    // Enlarged, the window shows the hidden part and, past it, the form's
    // colour; nothing moves.
    page->resize(360, 240);
    settle();
    const QImage wide = grabClient(page);
    ASSERT_EQ(wide.size(), QSize(360, 240));
    EXPECT_TRUE(near(wide.pixelColor(319, 130), kLightYellow, 2));
    EXPECT_TRUE(near(wide.pixelColor(319, 165), kLightYellow, 2));
    EXPECT_TRUE(near(wide.pixelColor(323, 130), kLightOrange, 2));
    EXPECT_TRUE(near(wide.pixelColor(340, 100), kLightOrange, 2));
    EXPECT_TRUE(near(wide.pixelColor(100, 220), kLightOrange, 2));
    const Ink wideTitle = inkIn(wide, kRightTitle.adjusted(0, 0, 10, 0), kLightYellow, kOlive);
    EXPECT_EQ(wideTitle.count, title.count);
    EXPECT_EQ(wideTitle.left(), title.left());
}

TEST_P(AnimalPageRow, TextStartsAtItsBoxsTopAndNothingOfItShowsBelow)
{
    const PageRow& row = GetParam();
    SCOPED_TRACE(row.page);
    Program program;
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QImage image = grabClient(page);
    const Ink ink = inkIn(image, kText, kLightOrange, kDarkOrange);
    ASSERT_GT(ink.count, 0);
    // The text starts at the box's top and ends inside it (row 120 is
    // the box's last); that every line of it shows whole, at every
    // resolution, is told in the screens' resolution tests.
    EXPECT_LE(ink.top(), 6);
    EXPECT_LE(ink.bottom(), 120);
    EXPECT_GE(ink.left(), 104);
    // Nothing of it shows below: the title row has no dark orange.
    EXPECT_EQ(countNear(image, QRect(0, 121, 312, 32), kDarkOrange, 40), 0);
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalPageRow, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageRow>& info) { return std::string(info.param.page); });
