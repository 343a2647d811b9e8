// SPDX-License-Identifier: MIT
// The label painter on small made-up labels: line breaks, wrapping,
// centring with leading ideographic spaces, and clipping at the box.
#include "support/pixels.h"
#include "support/program.h"

#include "screens/units.h"

#include <QAccessible>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace vellimor;
using namespace vellimor::test;

namespace {

constexpr OleColor kWhite{0x00FFFFFFu};
constexpr OleColor kBlack{0x00000000u};
constexpr OleColor kRed{0x000000FFu};

// The width of one 12-point bold Ming character, in pixels at 96 dpi
// (the bold is synthesised, so it is a little wider than the 16 pixels of
// the regular face) and in twips.
int charPixels()
{
    return QFontMetrics(toQFont(mingBold(12))).horizontalAdvance(QStringLiteral("一"));
}
int charTwips()
{
    return charPixels() * 15;
}

struct Drawn {
    QImage image;
    int lineSpacing = 0;
    QRect box;  // the label's box in the image
};

// Builds a form that holds one white label with black text on a red form,
// shows it and grabs it.
Drawn drawLabel(std::string_view caption, int widthTwips, int heightTwips, bool centred)
{
    const std::array<Label, 1> labels{{
        {.name = "Label1", .caption = caption, .rect = {300, 300, widthTwips, heightTwips}, .tabIndex = 0,
         .backColor = kWhite, .foreColor = kBlack, .font = mingBold(12),
         .alignment = centred ? std::optional(Alignment::Centre) : std::nullopt},
    }};
    const std::array<CommandButton, 1> buttons{{
        {.name = "Command1", .caption = "好", .rect = {300, 3300, 600, 300}, .tabIndex = 1},
    }};
    const Form form{.name = "Fixture", .caption = "標籤", .client = {0, 0, 4500, 3900},
                    .startUpPosition = StartUpPosition::CentreScreen, .backColor = kRed, .labels = labels, .buttons = buttons};
    FormWindow window(form, 96);
    window.show();
    settle();
    Drawn drawn;
    drawn.image = grabClient(&window);
    if (qEnvironmentVariableIsSet("VELLIMOR_SAVE_LABELS"))
        drawn.image.save(QStringLiteral("/tmp/label-%1.png").arg(qHash(QByteArray(caption.data(), qsizetype(caption.size())))));
    // A negative leading is not taken off the line height.
    const QFontMetrics metrics(window.label("Label1")->font());
    drawn.lineSpacing = std::max(metrics.lineSpacing(), metrics.height());
    drawn.box = window.label("Label1")->geometry();
    return drawn;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128 && qRed(pixel) < 128;
}

// The lines (counted from 0 at the box's top) that hold any text pixels.
std::set<int> linesWithInk(const Drawn& drawn)
{
    std::set<int> lines;
    for (int top = drawn.box.top(), line = 0; top <= drawn.box.bottom(); top += drawn.lineSpacing, ++line) {
        const QRect band(drawn.box.left(), top, drawn.box.width(), drawn.lineSpacing);
        if (!scan(drawn.image, band & drawn.box, isInk).empty())
            lines.insert(line);
    }
    return lines;
}

int leftmostInk(const Drawn& drawn)
{
    const QRect firstLine(drawn.box.left(), drawn.box.top(), drawn.box.width(), drawn.lineSpacing);
    const Ink ink = scan(drawn.image, firstLine, isInk);
    return ink.empty() ? -1 : ink.left() - drawn.box.left();
}

}  // namespace

struct LineCase {
    const char* name;
    std::string_view caption;
    int widthChars;
    std::set<int> lines;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class LabelLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LabelLines, CutAtBreaksAndWrappedAtTheBoxWidth)
{
    const LineCase& c = GetParam();
    const Drawn drawn = drawLabel(c.caption, c.widthChars * charTwips(), 4 * 330, false);
    EXPECT_EQ(linesWithInk(drawn), c.lines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    LabelPainter, LabelLines,
    ::testing::Values(LineCase{"FitsOnOneLine", "一二三", 3, {0}},
                      LineCase{"WrapsBetweenChineseCharacters", "一二三四五", 3, {0, 1}},
                      LineCase{"WrapsTwice", "一二三四五六七", 3, {0, 1, 2}},
                      LineCase{"CrLfBreaksTheLine", "一\r\n二", 3, {0, 1}},
                      LineCase{"ALoneCrBreaksTheLine", "一\r二", 3, {0, 1}},
                      LineCase{"TwoBreaksInARowLeaveAnEmptyLine", "一\r\n\r\n二", 3, {0, 2}},
                      LineCase{"ATrailingBreakAddsNothing", "一\r\n", 3, {0}},
                      LineCase{"ATrailingCrLfAndLoneCrAddNothing", "一 \r\n\r", 3, {0}},
                      LineCase{"WrapsAtASpace", "ab cd", 1, {0, 1}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LabelPainter, CentresEachLineCountingItsLeadingIdeographicSpaces)
{
    // A box six characters wide. "一" alone centred starts 2.5 characters
    // in; with two ideographic spaces before it the three-character line
    // starts 1.5 characters in and the "一" itself 3.5 characters in.
    const int box = 6 * charTwips();
    const int c = charPixels();
    EXPECT_NEAR(leftmostInk(drawLabel("一", box, 400, true)), 2.5 * c, 3);
    EXPECT_NEAR(leftmostInk(drawLabel("　　一", box, 400, true)), 3.5 * c, 3);
    // Left-aligned, the spaces push the text right by their own width.
    EXPECT_NEAR(leftmostInk(drawLabel("一", box, 400, false)), 0, 2);
    EXPECT_NEAR(leftmostInk(drawLabel("　一", box, 400, false)), 1 * c, 3);
}

TEST(LabelPainter, CutsOffAtTheBoxBottomAndPaintsNothingOutside)
{
    // A box one and a half lines high with three lines of text: the second
    // line shows its upper part, the third nothing, and below the box the
    // form's red is untouched.
    const Drawn probe = drawLabel("一", charTwips() * 3, 300, false);
    const int heightTwips = (probe.lineSpacing * 3 / 2) * 15;
    const Drawn drawn = drawLabel("一\r\n二\r\n三", charTwips() * 3, heightTwips, false);
    EXPECT_EQ(linesWithInk(drawn), (std::set<int>{0, 1}));
    for (int y = drawn.box.bottom() + 1; y < drawn.box.bottom() + 2 * drawn.lineSpacing; ++y) {
        for (int x = drawn.box.left() - 4; x <= drawn.box.right() + 4; ++x)
            ASSERT_EQ(QColor(drawn.image.pixel(x, y)), QColor(255, 0, 0)) << x << "," << y;
    }
    // The box is filled opaque in its back colour, without a border.
    EXPECT_EQ(QColor(drawn.image.pixel(drawn.box.right(), drawn.box.bottom())), QColor(255, 255, 255));
    EXPECT_EQ(QColor(drawn.image.pixel(drawn.box.left(), drawn.box.top())), QColor(255, 255, 255));
}

TEST(LabelPainter, WithoutColoursTheBoxCannotBeToldFromTheForm)
{
    const std::array<Label, 1> labels{{{.name = "Label1", .caption = "", .rect = {0, 0, 900, 300}, .tabIndex = 0}}};
    const Form form{.name = "Fixture", .caption = "標籤", .client = {0, 0, 1500, 600}, .labels = labels};
    FormWindow window(form, 96);
    window.show();
    settle();
    const QImage image = grabClient(&window);
    EXPECT_EQ(image.pixel(10, 10), image.pixel(80, 30));
    EXPECT_EQ(QColor(image.pixel(10, 10)), window.palette().color(QPalette::Button));
}

TEST(LabelPainter, TakesNoFocusAndLetsTheMouseThrough)
{
    Program program;
    LabelWidget* title = program.visible()->label("Label1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(title->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(title->accessibleName(), "Vellimor");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(title);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::StaticText);
    EXPECT_EQ(reader->text(QAccessible::Name), "Vellimor");
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(program.visible()->button("Command0"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), "心理測驗");
}

// Both a small caption and one large enough that the label keeps a picture
// of itself must show a changed button-face colour.
class LabelSize : public ::testing::TestWithParam<double> {};

TEST_P(LabelSize, SystemColoursFollowTheUsersSchemeAtEveryPaint)
{
    const double points = GetParam();
    const std::array<Label, 1> labels{{{.name = "Label1", .caption = "你", .rect = {0, 0, 1500, 1200},
                                        .tabIndex = 0, .font = mingBold(points)}}};
    const Form form{.name = "Fixture", .caption = "標籤", .client = {0, 0, 1500, 1500}, .labels = labels};
    FormWindow window(form, 96);
    window.show();
    settle();
    EXPECT_EQ(QColor(grabClient(&window).pixel(98, 78)), window.palette().color(QPalette::Button)) << points;
    QPalette scheme = window.palette();
    scheme.setColor(QPalette::Button, QColor(10, 200, 30));
    window.setPalette(scheme);
    settle();
    EXPECT_EQ(QColor(grabClient(&window).pixel(98, 78)), QColor(10, 200, 30)) << points;
}

INSTANTIATE_TEST_SUITE_P(LabelPainter, LabelSize, ::testing::Values(12.0, 54.75),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param < 20 ? std::string("Small12Points") : std::string("Large54Points");
                         });

// Small type of the real forms: at the sizes for which the Ming face carries
// bitmaps of its own (13 to 16 pixels here) every pixel of the text that is
// not the box's ground is in the text colour itself, strokes apart rather
// than run together in grey; larger type stays smoothed.
struct SmallTypeCase {
    const char* name;
    std::string_view form;
    std::string_view label;
    bool crisp;
};

void PrintTo(const SmallTypeCase& c, std::ostream* out)
{
    *out << c.name;
}

class SmallType : public ::testing::TestWithParam<SmallTypeCase> {};

TEST_P(SmallType, TextPixelsAreInTheTextColourOnlyWhereTheFaceHasBitmaps)
{
    const SmallTypeCase& c = GetParam();
    const Form* form = programCatalogue().form(c.form);
    ASSERT_NE(form, nullptr);
    FormWindow window(*form, 96);
    window.show();
    settle();
    LabelWidget* label = window.label(c.label);
    ASSERT_NE(label, nullptr);
    const QImage image = label->grab().toImage();
    const QRgb ground = resolveColor(*label->description().backColor, label->palette()).rgb();
    const QRgb text = resolveColor(*label->description().foreColor, label->palette()).rgb();
    long ink = 0, full = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == ground)
                continue;
            ++ink;
            full += pixel == text;
        }
    }
    ASSERT_GT(ink, 0);
    const double share = double(full) / double(ink);
    if (c.crisp)
        EXPECT_EQ(full, ink) << share;
    else
        EXPECT_LT(share, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Forms, SmallType,
                         ::testing::Values(SmallTypeCase{"ResultText16px", "Form57", "Label1", true},
                                           SmallTypeCase{"Forecast13px", "form100", "Label2", true},
                                           SmallTypeCase{"Question21px", "Form0", "Label1", false}),
                         [](const auto& info) { return std::string(info.param.name); });
