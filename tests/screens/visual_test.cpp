// SPDX-License-Identifier: MIT
// What a user sees of type and focus: the focus mark on the focused button
// from the first show, bold that carries the weight of bold at every size,
// empty lines as tall as text lines, and one rule for which of two
// overlapping labels lies on top.
#include "support/program.h"

#include "screens/units.h"

#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

using namespace vellimor;
using namespace vellimor::test;

namespace {

constexpr OleColor kWhite{0x00FFFFFFu};
constexpr OleColor kBlack{0x00000000u};

// ---- Focus mark ------------------------------------------------------------

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// Each button of the form on screen as drawn now.
std::map<QString, QImage> buttonImages(const Program& program)
{
    std::map<QString, QImage> images;
    FormWindow* window = program.visible();
    const QImage client = grabClient(window);
    for (FormButton* button : window->buttons())
        images[button->objectName()] = client.copy(button->geometry());
    return images;
}

// Every button's look with and without the focus, learnt by walking the
// focus once round the cycle with Tab from wherever it is.
struct Looks {
    std::map<QString, QImage> focused;
    std::map<QString, QImage> unfocused;
};

Looks learnLooks(Program& program)
{
    Looks looks;
    const std::size_t count = program.visible()->buttons().size();
    for (std::size_t step = 0; step <= count; ++step) {
        const QString focus = program.focused();
        for (const auto& [name, image] : buttonImages(program)) {
            if (name == focus)
                looks.focused[name] = image;
            else
                looks.unfocused[name] = image;
        }
        program.key(Qt::Key_Tab);
    }
    return looks;
}

// The form on screen shows the full focus mark on its focused button and on
// no other: each button looks exactly as it does when Tab has brought the
// focus to it, or has taken it away.
void expectOneFullMark(Program& program, const QString& where)
{
    const QString focus = program.focused();
    ASSERT_FALSE(focus.isEmpty()) << where.toStdString();
    const std::map<QString, QImage> now = buttonImages(program);
    Looks looks = learnLooks(program);
    // Back to where the walk began.
    while (program.focused() != focus)
        program.key(Qt::Key_Tab);
    for (const auto& [name, image] : now) {
        SCOPED_TRACE((where + u' ' + name).toStdString());
        if (name == focus) {
            EXPECT_EQ(differingPixels(image, looks.focused[name]), 0) << "the focused button lacks the mark it shows after a Tab";
            if (looks.unfocused.count(name)) {
                EXPECT_GT(differingPixels(image, looks.unfocused[name]), 100) << "the mark is not visible";
            }
        } else {
            EXPECT_EQ(differingPixels(image, looks.unfocused[name]), 0) << "a button without the focus shows a mark";
        }
    }
}

TEST(FocusMark, HomeMenuAtStartUpShowsTheMarkOnItsFirstButton)
{
    Program program;
    expectOneFullMark(program, "Form00");
}

TEST(FocusMark, AQuestionFormOnItsFirstShowShowsTheMarkOnAnswerB)
{
    Program program;
    program.click("Command0");  // 心理測驗
    ASSERT_EQ(program.visibleName(), "Form0");
    EXPECT_EQ(program.focused(), "Command2");
    expectOneFullMark(program, "Form0");
}

TEST(FocusMark, TheSignChooserShowsTheMarkOnItsFirstAndItsLaterShow)
{
    Program program;
    program.click("Command1");  // 星座運勢
    ASSERT_EQ(program.visibleName(), "Form66");
    expectOneFullMark(program, "Form66 first show");
    program.key(Qt::Key_Tab);
    program.key(Qt::Key_Tab);
    const QString focus = program.focused();
    program.key(Qt::Key_Return);  // a sign page
    program.click("Command1");    // 回首頁
    program.click("Command1");    // 星座運勢 again
    ASSERT_EQ(program.visibleName(), "Form66");
    EXPECT_EQ(program.focused(), focus);
    expectOneFullMark(program, "Form66 later show");
}

TEST(FocusMark, AfterAMouseClickThatLeavesTheFormOnScreenTheMarkStays)
{
    // 回首頁 on a page is the only button; a click on the home menu leaves
    // for another form, so the chooser's grid is used: a press released
    // elsewhere moves the focus and presses nothing.
    Program program;
    program.click("Command3");  // 生肖分析
    ASSERT_EQ(program.visibleName(), "Form65");
    FormWindow* chooser = program.visible();
    FormButton* ox = chooser->button("Command2");
    QTest::mousePress(ox, Qt::LeftButton, Qt::NoModifier, ox->rect().center());
    // Released outside the window, and the pointer left there, so that no
    // button shows the pointer over it.
    const QPoint outside = ox->mapFrom(chooser, QPoint(-40, -40));
    QTest::mouseMove(ox, outside);
    QTest::mouseRelease(ox, Qt::LeftButton, Qt::NoModifier, outside);
    settle();
    ASSERT_EQ(program.visibleName(), "Form65");
    EXPECT_EQ(program.focused(), "Command2");
    expectOneFullMark(program, "Form65 after a mouse press");
}

// ---- A mark no neighbour covers ------------------------------------------

// The buttons of the choosers' grids and of the home menu overlap their
// neighbours by a pixel, just where the focus mark runs. How much of each
// edge of a button, as the window shows it, is the edge the button draws on
// its own, from 0 to 1; the three pixels at each end, where the style rounds
// the corners, are left out.
struct EdgeShares {
    double top = 0, bottom = 0, left = 0, right = 0;
    bool whole() const { return top == 1 && bottom == 1 && left == 1 && right == 1; }
};

std::ostream& operator<<(std::ostream& out, const EdgeShares& e)
{
    return out << "top " << e.top << ", bottom " << e.bottom << ", left " << e.left << ", right " << e.right;
}

QImage alone(QWidget* button)
{
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels along one edge of `own` (a button drawn alone) that `shown`
// (the window) has the same, as a share; `offset` places the button in the
// window.
double edgeShare(const QImage& shown, const QImage& own, const QPoint& offset, bool horizontal, int line)
{
    constexpr int kCorner = 3;
    const int length = horizontal ? own.width() : own.height();
    int same = 0;
    int all = 0;
    for (int i = kCorner; i < length - kCorner; ++i) {
        const QPoint p = horizontal ? QPoint(i, line) : QPoint(line, i);
        ++all;
        same += shown.pixel(p + offset) == own.pixel(p) ? 1 : 0;
    }
    return all ? double(same) / all : 0;
}

EdgeShares shownEdges(FormWindow* window, FormButton* button, const QImage& own)
{
    const QImage shown = grabClient(window);
    const QPoint at = button->geometry().topLeft();
    return {edgeShare(shown, own, at, true, 0), edgeShare(shown, own, at, true, own.height() - 1),
            edgeShare(shown, own, at, false, 0), edgeShare(shown, own, at, false, own.width() - 1)};
}

// How many pixels of the four edges differ between two looks of a button.
int edgeDifference(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int x = 0; x < a.width(); ++x)
        count += (a.pixel(x, 0) != b.pixel(x, 0)) + (a.pixel(x, a.height() - 1) != b.pixel(x, b.height() - 1));
    for (int y = 0; y < a.height(); ++y)
        count += (a.pixel(0, y) != b.pixel(0, y)) + (a.pixel(a.width() - 1, y) != b.pixel(b.width() - 1, y));
    return count;
}

enum class Mover { Tab, ShiftTab, MousePress };

struct WholeMarkCase {
    const char* name;
    QStringList path;  // presses from the home menu
    const char* form;
    Mover mover;
};

void PrintTo(const WholeMarkCase& row, std::ostream* out)
{
    *out << row.name;
}

class WholeFocusMark : public ::testing::TestWithParam<WholeMarkCase> {};

// From the form's show on, the focus is moved to each button in turn; each
// time, the focused button shows its whole edge, mark included, as it draws
// it alone, and the mark it draws differs from its edge without the focus.
TEST_P(WholeFocusMark, TheFocusedButtonShowsItsWholeMark)
{
    const WholeMarkCase& c = GetParam();
    Program program;
    program.clickPath(c.path);
    ASSERT_EQ(program.visibleName(), c.form);
    FormWindow* window = program.visible();
    const std::vector<FormButton*>& buttons = window->buttons();
    const auto check = [&](const QString& when) {
        FormButton* focused = window->button(program.focused().toStdString());
        if (!focused) {
            ADD_FAILURE() << when.toStdString() << ": no button has the focus";
            return QImage();
        }
        const QImage own = alone(focused);
        const EdgeShares shares = shownEdges(window, focused, own);
        EXPECT_TRUE(shares.whole()) << when.toStdString() << ": " << focused->text().toStdString() << " shows " << shares;
        return own;
    };
    QString previous = program.focused();
    QImage previousOwn = check(QStringLiteral("first show"));
    for (std::size_t step = 0; step < buttons.size(); ++step) {
        switch (c.mover) {
        case Mover::Tab:
            program.key(Qt::Key_Tab);
            break;
        case Mover::ShiftTab:
            program.key(Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case Mover::MousePress: {
            // Pressed, and released outside the window: the focus moves and
            // nothing is pressed.
            FormButton* target = buttons[(step + 1) % buttons.size()];
            QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
            const QPoint outside = target->mapFrom(window, QPoint(-40, -40));
            QTest::mouseMove(target, outside);
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, outside);
            settle();
            break;
        }
        }
        ASSERT_EQ(program.visibleName(), c.form);
        ASSERT_NE(program.focused(), previous);
        EXPECT_GT(edgeDifference(previousOwn, alone(window->button(previous.toStdString()))), 100)
            << previous.toStdString() << ": no mark to cover";
        previous = program.focused();
        previousOwn = check(QStringLiteral("step %1").arg(step + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, WholeFocusMark,
    ::testing::Values(WholeMarkCase{"HomeMenuByTab", {}, "Form00", Mover::Tab},
                      WholeMarkCase{"HomeMenuByShiftTab", {}, "Form00", Mover::ShiftTab},
                      WholeMarkCase{"HomeMenuByMouse", {}, "Form00", Mover::MousePress},
                      WholeMarkCase{"SignChooserByTab", {"Command1"}, "Form66", Mover::Tab},
                      WholeMarkCase{"SignChooserByShiftTab", {"Command1"}, "Form66", Mover::ShiftTab},
                      WholeMarkCase{"SignChooserByMouse", {"Command1"}, "Form66", Mover::MousePress},
                      // Back on the chooser after 射手座 was clicked: the
                      // focus is still on it.
                      WholeMarkCase{"SignChooserAfterAClick", {"Command1", "Command9", "Command1", "Command1"}, "Form66", Mover::Tab},
                      WholeMarkCase{"AnimalChooserByTab", {"Command3"}, "Form65", Mover::Tab},
                      WholeMarkCase{"AnimalChooserByMouse", {"Command3"}, "Form65", Mover::MousePress}),
    [](const ::testing::TestParamInfo<WholeMarkCase>& info) { return std::string(info.param.name); });

// Whatever way the focus took, once it is back on a button the window looks
// exactly as it did the last time that button had it: a button that had the
// focus goes back to its place among its neighbours.
TEST(FocusMark, TheWindowLooksTheSameWheneverTheSameButtonHasTheFocus)
{
    for (const QStringList& path : {QStringList{}, QStringList{"Command1"}, QStringList{"Command3"}}) {
        Program program;
        program.clickPath(path);
        FormWindow* window = program.visible();
        ASSERT_NE(window, nullptr);
        const QImage atShow = grabClient(window);
        program.key(Qt::Key_Tab);
        program.key(Qt::Key_Tab);
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        program.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(differingPixels(atShow, grabClient(window)), 0) << window->objectName().toStdString();
    }
}

// ---- Bold ------------------------------------------------------------------

// The ink of a caption: how much darker than the white box each pixel is,
// summed over the box.
double inkOf(const QImage& image)
{
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

// A caption drawn by a label of the given font, black on white, in a box
// wide and tall enough for it.
QImage drawnCaption(std::string_view caption, const Font& font)
{
    const int pixels = int(std::ceil(font.points * 96 / 72));
    const int width = pixels * 5 * 15;
    const int height = pixels * 2 * 15;
    const std::array<Label, 1> labels{{
        {.name = "Label1", .caption = caption, .rect = {0, 0, width, height}, .tabIndex = 0, .backColor = kWhite,
         .foreColor = kBlack, .font = font},
    }};
    const std::array<CommandButton, 1> buttons{{
        {.name = "Command1", .caption = "好", .rect = {0, height, 600, 300}, .tabIndex = 1},
    }};
    const Form form{.name = "Fixture", .caption = "粗體", .client = {0, 0, width, height + 300},
                    .startUpPosition = StartUpPosition::CentreScreen, .labels = labels, .buttons = buttons};
    FormWindow window(form, 96);
    return window.label("Label1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct BoldSize {
    const char* name;
    double points;  // as described, at 96 dpi
    int dpi;
};

class Bold : public ::testing::TestWithParam<BoldSize> {};

// A caption set in bold carries clearly more ink than the same caption in
// the regular weight of the same face at the same pixel size, also at sizes
// the toolkit draws from outlines. A size at another dpi is the same pixel
// size as a larger point size at 96 dpi.
TEST_P(Bold, CarriesAQuarterMoreInkThanTheRegularWeight)
{
    const BoldSize& size = GetParam();
    const double points = size.points * size.dpi / 96.0;
    const Font bold = mingBold(points);
    Font regular = bold;
    regular.weight = 400;
    for (std::string_view caption : {std::string_view("獅子座"), std::string_view("你很誠實")}) {
        const double boldInk = inkOf(drawnCaption(caption, bold));
        const double regularInk = inkOf(drawnCaption(caption, regular));
        ASSERT_GT(regularInk, 0);
        EXPECT_GE(boldInk / regularInk, 1.25) << std::string(caption) << " at " << points << " points";
    }
}

std::vector<BoldSize> boldSizes()
{
    const std::pair<const char*, double> described[] = {
        {"Forecast9pt75", 9.75}, {"AnswerB11pt25", 11.25}, {"Answer12pt", 12},   {"Question15pt75", 15.75},
        {"Title18pt", 18},       {"Home20pt25", 20.25},    {"Title39pt75", 39.75}, {"SignName48pt", 48},
        {"Remark54pt75", 54.75},
    };
    static std::vector<std::string> names;
    std::vector<BoldSize> sizes;
    for (int dpi : {96, 120, 144, 192}) {
        for (const auto& [name, points] : described) {
            names.push_back(std::string(name) + "At" + std::to_string(dpi) + "Dpi");
            sizes.push_back({nullptr, points, dpi});
        }
    }
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sizes[i].name = names[i].c_str();
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(EverySizeAndDpi, Bold, ::testing::ValuesIn(boldSizes()),
                         [](const ::testing::TestParamInfo<BoldSize>& info) { return std::string(info.param.name); });

// ---- Line pitch ------------------------------------------------------------

// The first row with ink at or below `from`.
int firstInkRow(const QImage& image, int from)
{
    for (int y = from; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return y;
        }
    }
    return -1;
}

// The line height the toolkit gives a line of this text in this font,
// fallback faces included.
qreal lineHeight(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return line.height();
}

struct PitchCase {
    const char* name;
    std::optional<Font> font;  // unset: the default user-interface font
};

class EmptyLine : public ::testing::TestWithParam<PitchCase> {};

// An empty line is a line: the text after it stands two line pitches below
// the text before it, as if the empty line held text.
TEST_P(EmptyLine, TakesTheSamePitchAsTheTextLinesAroundIt)
{
    const std::optional<Font> font = GetParam().font;
    const auto draw = [&](std::string_view caption) {
        const std::array<Label, 1> labels{{
            {.name = "Label1", .caption = caption, .rect = {0, 0, 3000, 3000}, .tabIndex = 0, .backColor = kWhite,
             .foreColor = kBlack, .font = font},
        }};
        const std::array<CommandButton, 1> buttons{{
            {.name = "Command1", .caption = "好", .rect = {0, 3000, 600, 300}, .tabIndex = 1},
        }};
        const Form form{.name = "Fixture", .caption = "行距", .client = {0, 0, 3000, 3300},
                        .startUpPosition = StartUpPosition::CentreScreen, .labels = labels, .buttons = buttons};
        FormWindow window(form, 96);
        LabelWidget* label = window.label("Label1");
        return std::pair(label->grab().toImage().convertToFormat(QImage::Format_RGB32), label->font());
    };
    const auto [withEmpty, labelFont] = draw("事業運勢：\r\n\r\n感情運勢：");
    const auto [withText, unused] = draw("事業運勢：\r\n事業運勢：\r\n感情運勢：");
    const qreal pitch = lineHeight(QStringLiteral("事業運勢："), labelFont);
    const int first = firstInkRow(withEmpty, 0);
    ASSERT_GE(first, 0);
    // The third line's ink begins where it does below a line of text.
    const int third = firstInkRow(withEmpty, int(pitch * 2));
    const int thirdBelowText = firstInkRow(withText, int(pitch * 2));
    EXPECT_EQ(third, thirdBelowText) << "first ink " << first << ", pitch " << pitch;
    EXPECT_NEAR(third - first, 2 * pitch, 1.0) << "pitch " << pitch;
}

INSTANTIATE_TEST_SUITE_P(Fonts, EmptyLine,
                         ::testing::Values(PitchCase{"DefaultFont", std::nullopt},
                                           PitchCase{"MingBold12pt", mingBold(12)}),
                         [](const ::testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

// ---- Stacking ----------------------------------------------------------------

// On the animal pages the pink left-hand column and the yellow right-hand
// column overlap by one pixel in the title row and in the rating row; the
// right-hand label lies on top in both, so the boundary is one straight line.
TEST(Stacking, TheRightHandLabelLiesOnTopInEveryRowOfAnAnimalPage)
{
    Program program;
    program.click("Command3");  // 生肖分析
    program.click("Command1");  // 鼠
    FormWindow* page = program.visible();
    ASSERT_NE(page, nullptr);
    const QImage client = grabClient(page);
    const QColor yellow(0xFF, 0xFF, 0xC0);
    const auto firstYellow = [&](int y) {
        for (int x = 0; x < client.width(); ++x) {
            if (QColor(client.pixel(x, y)) == yellow)
                return x;
        }
        return -1;
    };
    const int titleRow = page->label("Label1", 0)->geometry().top() + 1;
    const int ratingRow = page->label("Label3", 1)->geometry().top() + 1;
    EXPECT_EQ(firstYellow(titleRow), page->label("Label1", 0)->geometry().left());
    EXPECT_EQ(firstYellow(ratingRow), page->label("Label3", 1)->geometry().left());
}

// ---- Repainted captions ----------------------------------------------------

struct RepaintCase {
    const char* name;
    double points;
    int weight;
};

class RepaintedCaption : public ::testing::TestWithParam<RepaintCase> {};

// A button keeps what it worked out for its caption between paints; when
// the button-text colour changes (a desktop switching its colours), the
// caption is painted in the new colour, and with the old colour back the
// button looks exactly as it did at its first paint.
TEST_P(RepaintedCaption, FollowsTheButtonTextColourAndComesBackAsFirstPainted)
{
    const RepaintCase& param = GetParam();
    Font font = mingBold(param.points);
    font.weight = param.weight;
    const std::array<CommandButton, 1> buttons{{
        {.name = "Command1", .caption = "你很誠實", .rect = {0, 0, 2400, 600}, .tabIndex = 0, .font = font},
    }};
    const Form form{.name = "Fixture", .caption = "重畫", .client = {0, 0, 2400, 600},
                    .startUpPosition = StartUpPosition::CentreScreen, .buttons = buttons};
    FormWindow window(form, 96);
    FormButton* button = window.button("Command1");
    ASSERT_NE(button, nullptr);
    const auto look = [&] { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage first = look();
    const QPalette original = button->palette();
    QPalette red = original;
    red.setColor(QPalette::ButtonText, QColor(0xFF, 0, 0));
    button->setPalette(red);
    const QImage reddened = look();
    int redPixels = 0;
    for (int y = 0; y < reddened.height(); ++y) {
        for (int x = 0; x < reddened.width(); ++x)
            redPixels += reddened.pixel(x, y) == qRgb(0xFF, 0, 0);
    }
    EXPECT_GT(redPixels, 20) << "the caption is still drawn in the old colour";
    button->setPalette(original);
    EXPECT_EQ(differingPixels(look(), first), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, RepaintedCaption,
    ::testing::Values(RepaintCase{"BoldFromBitmaps9pt75", 9.75, 700}, RepaintCase{"BoldByTheToolkit20pt25", 20.25, 700},
                      RepaintCase{"Regular9pt75", 9.75, 400}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

}  // namespace
