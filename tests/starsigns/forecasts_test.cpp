// SPDX-License-Identifier: MIT
// The twelve forecast texts as the sign pages show them: their shape (length,
// sentences, years, punctuation, ending) and their characters.
#include "support/program.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellimor;
using namespace vellimor::test;

namespace {

struct ForecastShape {
    const char* page;
    const char* sign;
    int characters;  // line breaks not counted, trailing spaces counted
    int sentences;
    QStringList years;  // each mention, in any order
    int exclamations;   // sentences closed with "！" instead of "。"
    bool listsWithEnumerationComma;
    QString afterLastFullStop;
};

const std::vector<ForecastShape>& shapes()
{
    static const std::vector<ForecastShape> rows{
        {"form100", "射手座", 220, 3, {"2006", "2007"}, 0, false, ""},
        {"form101", "金牛座", 168, 2, {"2007"}, 0, false, ""},
        {"form102", "雙子座", 190, 2, {"2006"}, 0, false, ""},
        {"form103", "巨蟹座", 199, 3, {"2007"}, 0, false, ""},
        {"form104", "獅子座", 174, 3, {"2007"}, 0, false, ""},
        {"form105", "處女座", 202, 3, {"2007"}, 1, false, ""},
        {"form106", "天秤座", 245, 3, {"2007", "2007"}, 0, false, " \r\n\r\n"},
        {"form107", "天蠍座", 207, 3, {"2007"}, 0, false, ""},
        {"form108", "牡羊座", 227, 3, {"2007"}, 0, false, ""},
        {"form109", "魔羯座", 191, 3, {}, 0, false, ""},
        {"form110", "水瓶座", 205, 2, {"2007"}, 0, true, ""},
        {"form111", "雙魚座", 185, 2, {"2007"}, 1, false, " "},
    };
    return rows;
}

const QString kSentenceMarks = QStringLiteral("。！");
const QString kPunctuation = QStringLiteral("，。！、");

bool isIdeograph(char32_t c)
{
    return c >= 0x4E00 && c <= 0x9FFF;
}

QString forecastShown(Program& program, const char* page)
{
    FormWindow* window = program.table().findOrBuild(page);
    LabelWidget* label = window ? window->label("Label2") : nullptr;
    return label ? label->caption() : QString();
}

void PrintTo(const ForecastShape& row, std::ostream* out)
{
    *out << row.page;
}

class ForecastText : public ::testing::TestWithParam<ForecastShape> {};

}  // namespace

TEST_P(ForecastText, MeetsItsPagesShape)
{
    Program program;
    const ForecastShape& row = GetParam();
    SCOPED_TRACE(row.page);
    const QString text = forecastShown(program, row.page);
    ASSERT_FALSE(text.isEmpty());

    QString withoutBreaks = text;
    withoutBreaks.remove(u'\r').remove(u'\n');
    EXPECT_EQ(withoutBreaks.toUcs4().size(), row.characters);

    // The end: a full stop, then exactly what the page adds after it.
    ASSERT_TRUE(text.endsWith(QStringLiteral("。") + row.afterLastFullStop)) << text.right(4).toStdString();
    const QString body = text.chopped(row.afterLastFullStop.size());
    EXPECT_FALSE(body.contains(u'\r') || body.contains(u'\n')) << "one paragraph, no line breaks";

    // Only ideographs, ASCII digits and the page's punctuation: no
    // spaces (leading or inside), no other marks.
    for (const char32_t c : body.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        EXPECT_TRUE(isIdeograph(c) || (c >= U'0' && c <= U'9') || kPunctuation.contains(ch))
            << "unexpected character U+" << std::hex << unsigned(c);
    }
    EXPECT_FALSE(kPunctuation.contains(body.front())) << "starts with a mark";

    // Sentences: every "。" or "！" closes one, and none is empty; no
    // clause is empty either.
    const auto count = [&](QChar c) { return int(body.count(c)); };
    EXPECT_EQ(count(u'。') + count(u'！'), row.sentences);
    EXPECT_EQ(count(u'！'), row.exclamations);
    EXPECT_EQ(count(u'、') > 0, row.listsWithEnumerationComma);
    for (qsizetype i = 1; i < body.size(); ++i) {
        EXPECT_FALSE(kPunctuation.contains(body.at(i)) && kPunctuation.contains(body.at(i - 1)))
            << "two marks in a row at " << i;
    }

    // Numbers appear only as years: four ASCII digits and "年".
    QStringList years;
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    for (auto it = digits.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        EXPECT_EQ(match.capturedLength(), 4) << match.captured().toStdString();
        EXPECT_EQ(body.mid(match.capturedEnd(), 1), QStringLiteral("年")) << match.captured().toStdString();
        years.append(match.captured());
    }
    QStringList expectedYears = row.years;
    years.sort();
    expectedYears.sort();
    EXPECT_EQ(years, expectedYears);
}

TEST_P(ForecastText, SpeaksOfItsOwnSignAndOfNoOther)
{
    Program program;
    const ForecastShape& row = GetParam();
    SCOPED_TRACE(row.page);
    const QString text = forecastShown(program, row.page);
    for (const ForecastShape& other : shapes()) {
        const bool named = text.contains(QString::fromUtf8(other.sign));
        EXPECT_EQ(named, other.page == row.page) << other.sign;
    }
}

INSTANTIATE_TEST_SUITE_P(Signs, ForecastText, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<ForecastShape>& info) { return std::string(info.param.page); });

class StarSignForm : public ::testing::TestWithParam<std::string> {};

TEST_P(StarSignForm, EveryCaptionWindowTitleAndTextIsInBig5)
{
    Program program;
    FormWindow* window = program.table().findOrBuild(GetParam());
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(window->objectName().toStdString());
    QStringList shown{window->windowTitle()};
    for (LabelWidget* label : window->labels())
        shown.append(label->caption());
    for (FormButton* button : window->buttons())
        shown.append(button->text());
    for (const QString& text : shown) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(notInBig5(text.toStdString()), QString()) << text.toStdString();
    }
}

// The chooser and the twelve pages.
INSTANTIATE_TEST_SUITE_P(Signs, StarSignForm,
                         ::testing::Values("Form66", "form100", "form101", "form102", "form103", "form104", "form105",
                                           "form106", "form107", "form108", "form109", "form110", "form111"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
