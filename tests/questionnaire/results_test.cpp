// SPDX-License-Identifier: MIT
// The personality results Form57 to Form64 and the money-fortune results
// Form37 to Form40, as a user meets them: their texts, their windows, their
// buttons and where those lead.
#include "support/pixels.h"
#include "support/program.h"
#include "support/scenario.h"

#include "screens/homemenu.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace vellimor;
using namespace vellimor::test;

namespace {

const std::array<const char*, 8> kPersonality{"Form57", "Form58", "Form59", "Form60",
                                              "Form61", "Form62", "Form63", "Form64"};
const std::array<const char*, 4> kFortune{"Form37", "Form38", "Form39", "Form40"};

std::string_view view(const char* text)
{
    return std::string_view(text);
}

// What a question form's last answer does: the question form goes, the
// result comes. Here the home menu stands in for the question form.
FormWindow* reach(Program& program, const char* form)
{
    program.table().hide(*program.table().findOrBuild(kHomeMenu));
    program.table().show(view(form));
    settle();
    return program.table().find(view(form));
}

QString resultText(Program& program, const char* form)
{
    FormWindow* window = program.table().findOrBuild(view(form));
    LabelWidget* label = window ? window->label("Label1") : nullptr;
    return label ? label->caption() : QString();
}

// ---------------------------------------------------------------------------
// The twelve result texts, as the labels hold them.

struct TextShape {
    const char* form;
    int length;            // characters without the line breaks
    const char* begins;
    std::vector<int> spaces;  // character numbers, counted from 1
    const char* ending;    // the caption's last characters
    QStringList months;    // in the order the text names them
    const char* punctuation;  // every sign the text may use besides ideographs, digits and spaces
};

const char* const kPersonalitySigns = "，。、！：";

const std::vector<TextShape>& textShapes()
{
    static const std::vector<TextShape> shapes{
        {"Form57", 239, "你是一個讀書專家", {239}, "！ \r\n\r", {}, kPersonalitySigns},
        {"Form58", 242, "你是一本正經的人", {10, 83}, "", {}, kPersonalitySigns},
        {"Form59", 228, "你有非常浪漫溫柔的一面", {}, "", {}, "，。、！：→"},
        {"Form60", 219, "你喜歡娛樂別人", {}, "", {}, kPersonalitySigns},
        {"Form61", 239, "活潑、開心、不怕生的你", {62}, "", {}, kPersonalitySigns},
        {"Form62", 126, "你的個性溫柔敦厚", {94}, "", {}, kPersonalitySigns},
        {"Form63", 242, "好奇心和探究心旺盛的你", {56, 83, 126, 164}, "", {}, kPersonalitySigns},
        {"Form64", 207, "你是一個積極的、行動派", {78, 149, 187}, "", {}, kPersonalitySigns},
        {"Form37", 113, "下半年財運轉佳", {93}, "。\r\n", {"5月", "9 月"}, "，。"},
        {"Form38", 117, "雖然今年財運不錯", {}, "", {"1月、11月", "4月、5月"}, "，。、"},
        {"Form39", 139, "財運平平", {}, "。\r\n", {"9月、10月"}, "，。、"},
        {"Form40", 127, "上半年財運佳", {}, "。\r\n", {"1月、3月", "7月、8月"}, "，。、？"},
    };
    return shapes;
}

bool isIdeograph(char32_t c)
{
    return c >= 0x4E00 && c <= 0x9FFF;
}

std::vector<const char*> everyResult()
{
    std::vector<const char*> forms(kPersonality.begin(), kPersonality.end());
    forms.insert(forms.end(), kFortune.begin(), kFortune.end());
    return forms;
}

std::string formName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

class ResultText : public ::testing::TestWithParam<TextShape> {};

void PrintTo(const TextShape& shape, std::ostream* out)
{
    *out << shape.form;
}

TEST_P(ResultText, HasItsLengthOpeningSpacesEndingAndMonths)
{
    Program program;
    const TextShape& shape = GetParam();
    SCOPED_TRACE(shape.form);
    const QString caption = resultText(program, shape.form);
    ASSERT_FALSE(caption.isEmpty());
    QString body = caption;
    body.remove(u'\r').remove(u'\n');
    const std::u32string chars = body.toStdU32String();

    EXPECT_EQ(int(chars.size()), shape.length);
    EXPECT_TRUE(caption.startsWith(QString::fromUtf8(shape.begins)));

    // Spaces exactly where the table puts them: each between two
    // sentences, right after a full stop; the last one of Form57 after
    // its closing exclamation mark, the one of Form37 between 9 and 月.
    std::vector<int> spaces;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U' ')
            spaces.push_back(int(i) + 1);
    }
    EXPECT_EQ(spaces, shape.spaces);
    for (int place : spaces) {
        ASSERT_GE(place, 2);
        const char32_t before = chars[std::size_t(place) - 2];
        const char32_t after = place < int(chars.size()) ? chars[std::size_t(place)] : U'\0';
        const bool betweenSentences = before == U'。' && isIdeograph(after);
        const bool atTheEnd = after == U'\0' && before == U'！';
        const bool inAMonth = before == U'9' && after == U'月';
        EXPECT_TRUE(betweenSentences || atTheEnd || inAMonth) << "space " << place;
    }

    // Line breaks only in the ending.
    const QString ending = QString::fromUtf8(shape.ending);
    EXPECT_TRUE(caption.endsWith(ending)) << caption.right(6).toStdString();
    EXPECT_EQ(caption.count(u'\r'), ending.count(u'\r'));
    EXPECT_EQ(caption.count(u'\n'), ending.count(u'\n'));

    // Nothing but ideographs, the text's own signs, ASCII digits and spaces.
    const QString signs = QString::fromUtf8(shape.punctuation);
    for (char32_t c : chars) {
        const bool allowed = isIdeograph(c) || (c >= U'0' && c <= U'9') || c == U' '
            || signs.contains(QString::fromUcs4(&c, 1));
        EXPECT_TRUE(allowed) << "stray sign " << QString::fromUcs4(&c, 1).toStdString();
    }
    EXPECT_EQ(body.count(u'→'), QString::fromUtf8(shape.punctuation).contains(u'→') ? 1 : 0);
    EXPECT_TRUE(body.contains(u'你'));

    // Months: ASCII digits followed by 月 (Form37 has its one space
    // between 9 and 月), named together with 、; no other number.
    static const QRegularExpression monthGroup(QStringLiteral("\\d+ ?月(、\\d+ ?月)*"));
    QStringList months;
    for (const QRegularExpressionMatch& m : monthGroup.globalMatch(body))
        months.append(m.captured());
    EXPECT_EQ(months, shape.months) << body.toStdString();
    static const QRegularExpression strayNumber(QStringLiteral("\\d(?! ?月|\\d)"));
    EXPECT_FALSE(body.contains(strayNumber)) << "a number that is not a month";
}

INSTANTIATE_TEST_SUITE_P(Results, ResultText, ::testing::ValuesIn(textShapes()),
                         [](const ::testing::TestParamInfo<TextShape>& info) { return std::string(info.param.form); });

class Result : public ::testing::TestWithParam<const char*> {};
class PersonalityResult : public ::testing::TestWithParam<const char*> {};
class FortuneResult : public ::testing::TestWithParam<const char*> {};

TEST_P(Result, EveryCaptionIsBig5)
{
    Program program;
    const char* form = GetParam();
    FormWindow* window = program.table().findOrBuild(view(form));
    ASSERT_NE(window, nullptr) << form;
    EXPECT_EQ(notInBig5(window->windowTitle().toStdString()), "") << form;
    for (LabelWidget* label : window->labels())
        EXPECT_EQ(notInBig5(label->caption().toStdString()), "") << form;
    for (FormButton* button : window->buttons())
        EXPECT_EQ(notInBig5(button->text().toStdString()), "") << form;
}

// ---------------------------------------------------------------------------
// The windows.

struct WindowShape {
    const char* form;
    const char* title;
    QSize client;      // pixels at 96 dpi
    int closeLeft;     // "關閉視窗"'s left edge, pixels
    bool white;        // a personality result's white ground
};

const WindowShape kWindowShapes[] = {
        {"Form57", "結果１", {312, 333}, 160, true}, {"Form58", "結果２", {312, 333}, 160, true},
        {"Form59", "結果３", {312, 333}, 168, true}, {"Form60", "結果４", {312, 333}, 160, true},
        {"Form61", "結果５", {312, 333}, 160, true}, {"Form62", "結果６", {312, 333}, 160, true},
        {"Form63", "結果７", {306, 333}, 160, true}, {"Form64", "結果８", {312, 333}, 160, true},
        {"Form37", "財運結果1", {312, 333}, 160, false}, {"Form38", "財運結果2", {303, 331}, 160, false},
        {"Form39", "財運結果3", {312, 333}, 160, false}, {"Form40", "財運結果4", {312, 333}, 160, false},
};

void PrintTo(const WindowShape& shape, std::ostream* out)
{
    *out << shape.form;
}

class ResultWindow : public ::testing::TestWithParam<WindowShape> {};

TEST_P(ResultWindow, TitleSizeAndButtonsAsShown)
{
    const WindowShape& shape = GetParam();
    SCOPED_TRACE(shape.form);
    Program program;
    ASSERT_EQ(program.visible()->dpi(), 96);
    FormWindow* window = reach(program, shape.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.visibleName(), shape.form);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(shape.title));
    EXPECT_EQ(window->size(), shape.client);

    QStringList captions;
    for (FormButton* button : window->buttons())
        captions.append(button->text());
    EXPECT_EQ(captions, shape.white ? QStringList({"重新測驗", "關閉視窗", "觀看財運"})
                                    : QStringList({"重新測驗", "關閉視窗"}));
    EXPECT_EQ(window->button("Command2")->geometry(), QRect(8, 288, 137, 33));
    EXPECT_EQ(window->button("Command1")->geometry(), QRect(shape.closeLeft, 288, 137, 33));
    if (shape.white) {
        EXPECT_EQ(window->button("Command3")->geometry(), QRect(8, 248, 289, 33));
    }
    EXPECT_EQ(window->label("Label1")->geometry(), QRect(8, 8, 289, 273));

    // The ground around the controls: white, or the button face.
    const QImage image = grabClient(window);
    const QColor ground = shape.white ? QColor(Qt::white) : window->palette().color(QPalette::Button);
    EXPECT_EQ(QColor(image.pixel(3, 3)), ground);
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, 150)), ground);
    EXPECT_EQ(QColor(image.pixel(150, image.height() - 3)), ground);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultWindow, ::testing::ValuesIn(kWindowShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.form); });

TEST(ResultWindows, EveryTextIsDrawnInTheSameTwelvePointBoldMing)
{
    Program program;
    const QFont reference = program.table().findOrBuild("Form57")->label("Label1")->font();
    EXPECT_TRUE(reference.bold());
    EXPECT_EQ(reference.pointSizeF(), 12.0);
    // Form39 sets the font on the form and none on its text.
    for (const char* form : {"Form39", "Form37", "Form38", "Form40", "Form63"}) {
        const QFont font = program.table().findOrBuild(view(form))->label("Label1")->font();
        EXPECT_EQ(font.family(), reference.family()) << form;
        EXPECT_EQ(font.pointSizeF(), 12.0) << form;
        EXPECT_TRUE(font.bold()) << form;
    }
    const QFont button = program.table().findOrBuild("Form39")->button("Command2")->font();
    EXPECT_EQ(button.pointSizeF(), 15.75);
    EXPECT_TRUE(button.bold());
}

TEST_P(Result, Form59OpensAtItsOwnPlaceAndEveryOtherResultCentred)
{
    const char* form = GetParam();
    SCOPED_TRACE(form);
    Program program;
    // The window shown before is moved away: the result is placed on
    // its own terms, not after it.
    program.visible()->move(7, 9);
    settle();
    FormWindow* window = reach(program, form);
    ASSERT_NE(window, nullptr);
    if (std::string_view(form) == "Form59") {
        // 4260, 3015 twips from the screen's top-left corner.
        EXPECT_EQ(window->geometry().topLeft(), QPoint(284, 201));
        EXPECT_FALSE(centredOnScreen(window));
    } else {
        EXPECT_TRUE(centredOnScreen(window)) << window->frameGeometry().x() << ","
                                             << window->frameGeometry().y();
    }
}

TEST_P(PersonalityResult, TheResultTextIsWhiteOnBlackAndNothingOfItShowsUnderTheButton)
{
    // Form62's text is the shortest and ends high in its box: what its
    // "觀看財運" looks like is what the button looks like with nothing of
    // the text about it.
    Program reference;
    FormWindow* shortest = reach(reference, "Form62");
    ASSERT_NE(shortest, nullptr);
    const QRect seeFortune = shortest->button("Command3")->geometry();
    const QImage clean = grabClient(shortest).copy(seeFortune);
    const QColor face = shortest->palette().color(QPalette::Button);
    EXPECT_TRUE(near(QColor(clean.pixel(6, seeFortune.height() / 2)), face, 24));

    const char* form = GetParam();
    SCOPED_TRACE(form);
    Program program;
    FormWindow* window = reach(program, form);
    ASSERT_NE(window, nullptr);
    const QImage image = grabClient(window);
    // Above the button the box shows: black ground, white text, and
    // only the greys of smoothed edges between them.
    const QRect shown(8, 8, 289, seeFortune.top() - 8);
    const long black = pixelsNear(image, shown, Qt::black).count;
    const long white = pixelsNear(image, shown, Qt::white).count;
    const long whiteInFirstLine = pixelsNear(image, shown & QRect(0, 0, image.width(), 24), Qt::white).count;
    const long other = scan(image, shown, [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); }).count;
    const long area = shown.width() * shown.height();
    EXPECT_GT(black, area / 3);
    EXPECT_GT(white, area / 50);
    EXPECT_GT(whiteInFirstLine, 100);  // the text starts at the box's top
    EXPECT_EQ(other, 0);
    // From the button's top edge down to the box's bottom only the
    // button shows.
    EXPECT_EQ(image.copy(seeFortune), clean);
    // And between the buttons below the box, the white form.
    EXPECT_EQ(QColor(image.pixel(151, 300)), QColor(Qt::white));
}

// ---------------------------------------------------------------------------
// Keyboard.

TEST_P(PersonalityResult, CyclesAgainTestCloseThenSeeFortune)
{
    const QStringList cycle{"Command2", "Command1", "Command3"};
    const char* form = GetParam();
    SCOPED_TRACE(form);
    Program program;
    ASSERT_NE(reach(program, form), nullptr);
    EXPECT_EQ(program.focused(), cycle.front());
    for (int step = 1; step <= cycle.size(); ++step) {
        program.key(Qt::Key_Tab);
        EXPECT_EQ(program.focused(), cycle[step % cycle.size()]) << "after Tab " << step;
    }
    program.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(program.focused(), "Command3");
}

TEST_P(FortuneResult, CyclesAgainTestAndClose)
{
    const char* form = GetParam();
    SCOPED_TRACE(form);
    Program program;
    ASSERT_NE(reach(program, form), nullptr);
    EXPECT_EQ(program.focused(), "Command2");
    program.key(Qt::Key_Tab);
    EXPECT_EQ(program.focused(), "Command1");
    program.key(Qt::Key_Tab);
    EXPECT_EQ(program.focused(), "Command2");
    program.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(program.focused(), "Command1");
}

TEST_P(Result, EnterOrSpaceOnANewlyShownResultTakesTheTestAgain)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        const char* form = GetParam();
        SCOPED_TRACE(std::string(form) + (key == Qt::Key_Space ? " Space" : " Enter"));
        Program program;
        FormWindow* result = reach(program, form);
        ASSERT_NE(result, nullptr);
        program.key(key);
        EXPECT_EQ(program.visibleName(), "Form00");
        EXPECT_FALSE(result->isVisible());
        EXPECT_FALSE(program.table().hasEnded());
    }
}

// ---------------------------------------------------------------------------
// Where the buttons lead.

TEST_P(PersonalityResult, SeeFortuneLeadsEachPairToItsMoneyFortuneResult)
{
    const std::size_t j = std::size_t(std::find(kPersonality.begin(), kPersonality.end(), std::string_view(GetParam())) - kPersonality.begin());
    ASSERT_LT(j, kPersonality.size());
    SCOPED_TRACE(kPersonality[j]);
    Program program;
    ASSERT_NE(reach(program, kPersonality[j]), nullptr);
    ShowHideLog log(program);
    program.click("Command3");
    const QString fortune = kFortune[j / 2];
    EXPECT_EQ(log.events, (QStringList{QString("hide ") + kPersonality[j], "show " + fortune}));
    EXPECT_EQ(program.visibleName(), fortune);
    EXPECT_TRUE(program.visible()->isActiveWindow());
    EXPECT_EQ(program.focused(), "Command2");
}

// "重新測驗": a personality result hides itself before the home menu
// shows; a money-fortune result shows the home menu first.
struct AgainTest {
    const char* form;
    bool homeFirst;
};

class AgainTestRoute : public ::testing::TestWithParam<AgainTest> {};

std::vector<AgainTest> againTests()
{
    std::vector<AgainTest> rows;
    for (const char* form : kPersonality)
        rows.push_back({form, false});
    for (const char* form : kFortune)
        rows.push_back({form, true});
    return rows;
}

TEST_P(AgainTestRoute, ShowsTheHomeMenuInItsOrder)
{
    const char* form = GetParam().form;
    Program program;
    ASSERT_NE(reach(program, form), nullptr);
    ShowHideLog log(program);
    program.click("Command2");
    if (GetParam().homeFirst) {
        EXPECT_EQ(log.events, (QStringList{"show Form00", QString("hide ") + form}));
        // When the home menu's Show arrived, the result was still on screen.
        EXPECT_TRUE(log.othersAt("show Form00").contains(form)) << log.othersAt("show Form00").join(u',').toStdString();
        EXPECT_EQ(program.visibleName(), "Form00");
        EXPECT_TRUE(program.visible()->isActiveWindow());
    } else {
        EXPECT_EQ(log.events, (QStringList{QString("hide ") + form, "show Form00"}));
        // When the home menu's Show arrived, the result had gone.
        EXPECT_FALSE(log.othersAt("show Form00").contains(form)) << log.othersAt("show Form00").join(u',').toStdString();
        EXPECT_EQ(program.visibleName(), "Form00");
        EXPECT_EQ(program.focused(), "Command0");
    }
}

INSTANTIATE_TEST_SUITE_P(Results, AgainTestRoute, ::testing::ValuesIn(againTests()),
                         [](const ::testing::TestParamInfo<AgainTest>& info) {
                             return std::string(info.param.form) + (info.param.homeFirst ? "_HomeMenuFirst" : "_ResultHiddenFirst");
                         });

TEST(ResultRoutes, TwoPassesMeetTheOneMoneyFortuneWindowWhereItWasLeft)
{
    Program program;
    FormWindow* home = program.visible();
    ASSERT_NE(reach(program, "Form57"), nullptr);
    program.click("Command3");
    ASSERT_EQ(program.visibleName(), "Form37");
    FormWindow* fortune = program.visible();
    fortune->move(fortune->pos() + QPoint(-41, 23));
    settle();
    const QRect left = fortune->geometry();
    program.click("Command2");  // back to the home menu
    ASSERT_EQ(program.visible(), home);

    // The second pass ends on Form58.
    ASSERT_NE(reach(program, "Form58"), nullptr);
    program.click("Command3");
    EXPECT_EQ(program.visible(), fortune);
    EXPECT_EQ(fortune->geometry(), left);
    EXPECT_EQ(program.focused(), "Command2");
    int fortunes = 0;
    for (FormWindow* window : program.table().instances())
        fortunes += window->objectName() == "Form37";
    EXPECT_EQ(fortunes, 1);
}

TEST(ResultRoutes, APersonalityResultComesBackWhereItWasLeft)
{
    Program program;
    FormWindow* result = reach(program, "Form61");
    ASSERT_NE(result, nullptr);
    result->move(result->pos() + QPoint(30, 17));
    settle();
    const QRect left = result->geometry();
    program.click("Command2");
    ASSERT_EQ(program.visibleName(), "Form00");
    EXPECT_EQ(reach(program, "Form61"), result);
    EXPECT_EQ(result->geometry(), left);
}

// "關閉視窗" ends the program from every result, with other forms hidden.
// A personality result is reached from the home menu; a money-fortune
// result through its first personality result, which stays hidden.
const bool kCloseScenarios = [] {
    for (std::size_t j = 0; j < kPersonality.size(); ++j) {
        const char* form = kPersonality[j];
        Scenario((std::string("close-") + form).c_str(), [form] {
            Program program;
            reach(program, form);
            return runInEventLoop([&] { program.click("Command1"); });
        });
    }
    for (std::size_t k = 0; k < kFortune.size(); ++k) {
        const char* personality = kPersonality[2 * k];
        Scenario((std::string("close-") + kFortune[k]).c_str(), [personality] {
            Program program;
            reach(program, personality);
            program.click("Command3");
            return runInEventLoop([&] { program.click("Command1"); });
        });
    }
    return true;
}();

TEST_P(Result, CloseWindowEndsTheProgram)
{
    ASSERT_TRUE(kCloseScenarios);
    const char* form = GetParam();
    const ChildExit child = runScenario(QString("close-") + form, 15000);
    EXPECT_FALSE(child.crashed) << form << ": " << child.output.toStdString();
    EXPECT_EQ(child.status, 0) << form << ": " << child.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Results, Result, ::testing::ValuesIn(everyResult()), formName);
INSTANTIATE_TEST_SUITE_P(Results, PersonalityResult, ::testing::ValuesIn(kPersonality), formName);
INSTANTIATE_TEST_SUITE_P(Results, FortuneResult, ::testing::ValuesIn(kFortune), formName);

TEST(ResultRoutes, CloseWindowLeavesNothingOnScreen)
{
    Program program;
    ASSERT_NE(reach(program, "Form63"), nullptr);
    program.click("Command3");
    ASSERT_EQ(program.visibleName(), "Form40");
    program.click("Command1");
    EXPECT_TRUE(program.table().hasEnded());
    EXPECT_TRUE(program.visibleForms().isEmpty());
}

}  // namespace
