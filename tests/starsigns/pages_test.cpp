// SPDX-License-Identifier: MIT
// The sign pages as drawn: both labels in the colours of the page's element
// group, every control cut 15 twips short at the right and the back-home
// button 30 twips short at the bottom, and the ground that an enlarged
// window shows.
#include "support/pixels.h"
#include "support/program.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>

#include <gtest/gtest.h>

#include <map>

using namespace vellimor;
using namespace vellimor::test;

namespace {

const QColor kLightPink(255, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(255, 255, 192);
const QColor kOlive(192, 192, 0);
const QColor kLightGreen(192, 255, 192);
const QColor kGreen(0, 192, 0);
const QColor kLightCyan(192, 255, 255);
const QColor kNavy(0, 0, 128);

struct PageLook {
    const char* chooserButton;
    const char* page;
    QColor back;
    QColor fore;
    bool ownGround;  // light cyan where the window is enlarged
};

const std::vector<PageLook>& pageLooks()
{
    static const std::vector<PageLook> rows{
        {"Command9", "form100", kLightPink, kRed, false},
        {"Command2", "form101", kLightYellow, kOlive, false},
        {"Command3", "form102", kLightGreen, kGreen, false},
        {"Command4", "form103", kLightCyan, kNavy, false},
        {"Command5", "form104", kLightPink, kRed, false},
        {"Command6", "form105", kLightYellow, kOlive, false},
        {"Command7", "form106", kLightGreen, kGreen, false},
        {"Command8", "form107", kLightCyan, kNavy, false},
        {"Command1", "form108", kLightPink, kRed, false},
        {"Command12", "form109", kLightYellow, kOlive, true},
        {"Command10", "form110", kLightGreen, kGreen, false},
        {"Command11", "form111", kLightCyan, kNavy, false},
    };
    return rows;
}

// Pixel bands that lie inside the sign name's box and inside the forecast's
// box on every page (the name box is 65 or 73 pixels high, the forecast box
// runs to 217, the back-home button from 216 to 241).
const QRect kNameBand(0, 0, 312, 64);
const QRect kForecastBand(0, 74, 312, 140);
constexpr int kButtonMiddle = 228;

long pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    return pixelsNear(image, area, colour).count;
}

// The horizontal extent of the pixels close to the text colour.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area, const QColor& ink)
{
    const Ink near40 = pixelsNear(image, area, ink, 40);
    return {near40.left(), near40.right()};
}

FormWindow* openPage(Program& program, const PageLook& row)
{
    program.clickPath({"Command1", row.chooserButton});
    EXPECT_EQ(program.visibleName(), row.page);
    return program.visible();
}

void PrintTo(const PageLook& row, std::ostream* out)
{
    *out << row.page;
}

class SignPage : public ::testing::TestWithParam<PageLook> {};

}  // namespace

TEST_P(SignPage, BothLabelsShowTheElementGroupsColoursAndEveryControlIsCutAtTheRight)
{
    Program program;
    const PageLook& row = GetParam();
    SCOPED_TRACE(row.page);
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QImage shown = grabClient(page);
    ASSERT_EQ(shown.size(), QSize(312, 239));

    for (const QRect& band : {kNameBand, kForecastBand}) {
        EXPECT_EQ(QColor(commonestColour(shown, band)), row.back);
        EXPECT_GT(pixelsOf(shown, band, row.fore), 500) << "text in the group's colour";
    }
    // The sign name stands in the middle, in large type.
    const auto [left, right] = inkColumns(shown, kNameBand, row.fore);
    EXPECT_LE(std::abs(left + right - 313), 6) << left << ".." << right;
    EXPECT_GT(right - left, 150);

    // The back-home button's left edge is drawn; its right edge lies
    // one pixel past the client area and is not.
    const QRgb leftEdge = shown.pixel(0, kButtonMiddle);
    EXPECT_NE(leftEdge, shown.pixel(2, kButtonMiddle));
    EXPECT_NE(shown.pixel(311, kButtonMiddle), leftEdge);

    // Enlarged, nothing moves or scales, and the cut pixel column
    // appears: the labels' colour and the button's right edge. The
    // button's bottom edge, two pixels below the old bottom, shows too.
    page->resize(400, 320);
    settle();
    const QImage enlarged = grabClient(page);
    ASSERT_EQ(enlarged.size(), QSize(400, 320));
    EXPECT_EQ(enlarged.copy(0, 0, 312, 239), shown);
    EXPECT_EQ(enlarged.pixelColor(312, 10), row.back);
    EXPECT_EQ(enlarged.pixelColor(312, 150), row.back);
    EXPECT_EQ(enlarged.pixel(312, kButtonMiddle), leftEdge);
    EXPECT_EQ(enlarged.pixel(150, 240), leftEdge);
    EXPECT_NE(enlarged.pixel(150, 238), leftEdge);

    page->resize(312, 239);
    program.click("Command1");
}

TEST_P(SignPage, AnEnlargedWindowShowsTheFormsGroundRightOfAndBelowTheControls)
{
    Program program;
    const PageLook& row = GetParam();
    SCOPED_TRACE(row.page);
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QColor ground = row.ownGround ? kLightCyan : page->palette().color(QPalette::Button);
    page->resize(420, 330);
    settle();
    const QImage enlarged = grabClient(page);
    for (const QPoint at : {QPoint(313, 10), QPoint(313, 150), QPoint(360, 228), QPoint(150, 241),
                            QPoint(10, 300), QPoint(419, 329)}) {
        EXPECT_EQ(enlarged.pixelColor(at), ground) << at.x() << "," << at.y();
    }
    page->resize(312, 239);
    program.click("Command1");
}

TEST_P(SignPage, NameInLargeBoldTypeForecastInSmallBoldTypeButtonInTheUserInterfaceFont)
{
    Program program;
    const QFont userInterface = QApplication::font("QPushButton");
    const PageLook& row = GetParam();
    SCOPED_TRACE(row.page);
    FormWindow* page = openPage(program, row);
    ASSERT_NE(page, nullptr);
    const QFont name = page->label("Label1")->font();
    const QFont forecast = page->label("Label2")->font();
    EXPECT_EQ(name.pointSizeF(), 48);
    EXPECT_EQ(forecast.pointSizeF(), 9.75);
    for (const QFont& font : {name, forecast}) {
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont(QStringLiteral("新細明體"))).family());
    }
    const QFont backHome = page->button("Command1")->font();
    EXPECT_EQ(backHome, userInterface);
    EXPECT_EQ(backHome.weight(), QFont::Normal);
    program.click("Command1");
}

INSTANTIATE_TEST_SUITE_P(Signs, SignPage, ::testing::ValuesIn(pageLooks()),
                         [](const ::testing::TestParamInfo<PageLook>& info) { return std::string(info.param.page); });

TEST(SignChooser, ButtonsInTheUserInterfaceFont)
{
    Program program;
    const QFont userInterface = QApplication::font("QPushButton");
    program.click("Command1");
    for (FormButton* button : program.visible()->buttons()) {
        EXPECT_EQ(button->font(), userInterface) << button->text().toStdString();
        EXPECT_EQ(button->font().weight(), QFont::Normal);
    }
}

TEST(SignChooser, TheGridCoversTheClientAreaAndNeighboursShareOneEdge)
{
    Program program;
    program.click("Command1");
    FormWindow* chooser = program.visible();
    ASSERT_NE(chooser, nullptr);
    chooser->resize(400, 160);  // so that nothing is cut at the old edges
    settle();
    const QImage grid = grabClient(chooser);
    // Buttons are 105 x 25 pixels, a column every 104 and a row every 24.
    // The edge of a button without the focus (the first one shows the
    // focus mark on its edge).
    const QRgb edge = grid.pixel(0, 36);
    ASSERT_NE(edge, grid.pixel(2, 36));
    // The focused button lies above its neighbours: where it meets them,
    // the one shared edge is its mark.
    const QRgb mark = grid.pixel(0, 12);
    ASSERT_NE(mark, edge);
    const auto edges = [&](const QRect& line) {
        return pixelsNear(grid, line, QColor(edge)).count + pixelsNear(grid, line, QColor(mark)).count;
    };
    const auto edgesAcross = [&](int y, int from, int to) { return edges(QRect(QPoint(from, y), QPoint(to, y))); };
    const auto edgesDown = [&](int x, int from, int to) { return edges(QRect(QPoint(x, from), QPoint(x, to))); };
    for (const int row : {12, 36, 60, 84}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(edgesAcross(row, 95, 113), 1);
        EXPECT_EQ(edgesAcross(row, 199, 217), 1);
        EXPECT_EQ(grid.pixel(312, row), edge) << "the right column ends at the client area's edge";
    }
    for (const int column : {50, 156, 260}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(edgesDown(column, 18, 30), 1);
        EXPECT_EQ(edgesDown(column, 42, 54), 1);
        EXPECT_EQ(edgesDown(column, 66, 78), 1);
        EXPECT_EQ(grid.pixel(column, 96), edge) << "the bottom row ends at the client area's edge";
    }
}

TEST(SignChooser, AnEnlargedChooserKeepsItsGridAndShowsTheButtonFace)
{
    Program program;
    program.click("Command1");
    FormWindow* chooser = program.visible();
    ASSERT_NE(chooser, nullptr);
    const QImage shown = grabClient(chooser);
    ASSERT_EQ(shown.size(), QSize(313, 97));
    chooser->resize(400, 160);
    settle();
    const QImage enlarged = grabClient(chooser);
    EXPECT_EQ(enlarged.copy(0, 0, 313, 97), shown);
    const QColor face = chooser->palette().color(QPalette::Button);
    for (const QPoint at : {QPoint(320, 40), QPoint(150, 110), QPoint(399, 159)})
        EXPECT_EQ(enlarged.pixelColor(at), face) << at.x() << "," << at.y();
}
