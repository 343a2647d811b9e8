// SPDX-License-Identifier: MIT
// The career and love texts as the pages show them in Label4: headings, line
// structure, lengths, runs of spaces, punctuation and wording rules; the
// Big5 check of every caption of the zodiac's thirteen forms; and every long
// text of the program, results and forecasts included, read against every
// other for wording copied from one to the next.
#include "support/program.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// How the career part and the love part are set apart.
enum class Break {
    EmptyLine,         // "…。" CRLF CRLF heading
    TrailingSpaces30,  // "…。" + 30 spaces CRLF heading
    LeadingSpaces67,   // "…。" CRLF 67 spaces + heading
};

struct TextRow {
    const char* button;  // on the chooser
    const char* page;
    Break shape;
    bool asciiColon;
    int total;  // characters without the line breaks, headings and spaces counted
    int lineBreaks;
    int career;  // characters of the career paragraph, without its spaces
    int love;
    int trailingBreaks;
    bool semicolon;  // "；" used
    bool brackets;   // "（" and "）" used
    bool yearsFortune;  // "流年" used
    std::vector<const char*> names;  // star names and the like that the text mentions
};

const std::array<TextRow, 12> kTexts{{
    {"Command1", "form77", Break::TrailingSpaces30, false, 143, 3, 44, 59, 0, false, false, false, {}},
    {"Command2", "form78", Break::LeadingSpaces67, false, 191, 4, 49, 65, 1, true, false, false, {"華蓋"}},
    {"Command3", "form79", Break::EmptyLine, false, 116, 4, 66, 40, 0, false, false, false, {"桃花星"}},
    {"Command4", "form80", Break::EmptyLine, false, 113, 5, 44, 59, 1, false, false, false, {}},
    {"Command5", "form81", Break::EmptyLine, false, 117, 4, 39, 68, 0, false, true, true, {"西南方"}},
    {"Command6", "form82", Break::EmptyLine, false, 118, 5, 64, 44, 1, false, false, false, {}},
    {"Command7", "form83", Break::EmptyLine, false, 117, 4, 46, 61, 0, false, false, false, {}},
    {"Command8", "form84", Break::EmptyLine, false, 122, 6, 34, 78, 2, false, false, false, {}},
    {"Command9", "form85", Break::EmptyLine, false, 110, 5, 38, 62, 1, false, false, false, {}},
    {"Command10", "form86", Break::LeadingSpaces67, true, 171, 3, 56, 38, 0, false, false, true, {"犯太歲"}},
    {"Command11", "form87", Break::EmptyLine, false, 116, 4, 61, 45, 0, true, false, false, {}},
    {"Command12", "form88", Break::EmptyLine, false, 124, 4, 51, 63, 0, false, false, false, {"驛馬星", "孤辰"}},
}};

QString spaces(int n)
{
    return QString(n, QChar(u' '));
}

// A paragraph is one line of Chinese text with full-width punctuation, no
// space, and ends with a full stop.
void expectParagraph(const QString& paragraph, int length, const TextRow& row, const char* which)
{
    SCOPED_TRACE(which);
    EXPECT_EQ(paragraph.size(), length) << paragraph.toStdString();
    EXPECT_TRUE(paragraph.endsWith(u'。')) << paragraph.toStdString();
    for (const QChar c : paragraph) {
        const bool ideograph = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
        const bool allowed = ideograph || c == u'，' || c == u'。' || (row.semicolon && c == u'；')
            || (row.brackets && (c == u'（' || c == u'）'));
        EXPECT_TRUE(allowed) << "U+" << std::hex << int(c.unicode()) << " in " << paragraph.toStdString();
    }
}

QString pageText(const TextRow& row)
{
    Program program;
    program.clickPath({"Command3", row.button});
    if (program.visibleName() != row.page)
        return {};
    LabelWidget* label = program.visible()->label("Label4");
    return label ? label->caption() : QString();
}

void PrintTo(const TextRow& row, std::ostream* out)
{
    *out << row.page;
}

class CareerLoveText : public ::testing::TestWithParam<TextRow> {};

}  // namespace

TEST_P(CareerLoveText, HasItsHeadingsLinesLengthsAndSpaces)
{
    const TextRow& row = GetParam();
    SCOPED_TRACE(row.page);
    const QString text = pageText(row);
    ASSERT_FALSE(text.isEmpty());

    // Line breaks are CR LF and nothing else.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), row.lineBreaks);
    EXPECT_EQ(text.count(u'\r'), row.lineBreaks);
    EXPECT_EQ(text.count(u'\n'), row.lineBreaks);
    EXPECT_EQ(QString(text).remove(QStringLiteral("\r\n")).size(), row.total);

    const QString colon = row.asciiColon ? QStringLiteral(":") : QStringLiteral("：");
    const QString career = QStringLiteral("事業運勢") + colon;
    const QString love = QStringLiteral("感情運勢") + colon;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const int partLines = row.shape == Break::EmptyLine ? 5 : 4;
    ASSERT_EQ(lines.size(), partLines + row.trailingBreaks) << text.toStdString();
    EXPECT_EQ(lines[0], career);
    switch (row.shape) {
    case Break::EmptyLine:
        expectParagraph(lines[1], row.career, row, "career");
        EXPECT_EQ(lines[2], QString());
        EXPECT_EQ(lines[3], love);
        break;
    case Break::TrailingSpaces30:
        ASSERT_TRUE(lines[1].endsWith(spaces(30)));
        expectParagraph(lines[1].chopped(30), row.career, row, "career");
        EXPECT_EQ(lines[2], love);
        break;
    case Break::LeadingSpaces67:
        expectParagraph(lines[1], row.career, row, "career");
        EXPECT_EQ(lines[2], spaces(67) + love);
        break;
    }
    expectParagraph(lines[partLines - 1], row.love, row, "love");
    for (int i = partLines; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], QString()) << "trailing line " << i;

    // The spaces are exactly those runs.
    EXPECT_EQ(text.count(u' '), row.shape == Break::EmptyLine ? 0 : row.shape == Break::TrailingSpaces30 ? 30 : 67);
}

TEST_P(CareerLoveText, SpeaksOfThisYearAndNamesNoYearMonthOrNumber)
{
    const QString numerals = QStringLiteral("0123456789０１２３４５６７８９〇零一二三四五六七八九十百千萬億兩半廿卅");
    const TextRow& row = GetParam();
    SCOPED_TRACE(row.page);
    const QString text = pageText(row);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("今年")));
    EXPECT_EQ(text.contains(QStringLiteral("流年")), row.yearsFortune);
    EXPECT_FALSE(text.contains(u'月'));
    for (const QChar c : numerals)
        EXPECT_FALSE(text.contains(c)) << QString(c).toStdString();
    // Every "年" belongs to this year, the year's fortune or past years.
    const int years = text.count(u'年');
    const int named = text.count(QStringLiteral("今年")) + text.count(QStringLiteral("流年"))
        + text.count(QStringLiteral("往年"));
    EXPECT_EQ(years, named);
    for (const char* name : row.names)
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    // The headings are the only colons; no quotation marks, no other
    // punctuation, no ideographic space, tab or other control character.
    for (const QChar c : QStringLiteral("、！？「」『』“”\"…—　\t\f\v"))
        EXPECT_FALSE(text.contains(c)) << "U+" << std::hex << int(c.unicode());
    EXPECT_EQ(text.count(row.asciiColon ? u':' : u'：'), 2);
    EXPECT_EQ(text.count(row.asciiColon ? u'：' : u':'), 0);
    EXPECT_EQ(text.count(u'；') > 0, row.semicolon);
    EXPECT_EQ(text.count(u'（'), row.brackets ? 1 : 0);
    EXPECT_EQ(text.count(u'）'), row.brackets ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Animals, CareerLoveText, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextRow>& info) { return std::string(info.param.page); });

TEST(CareerLoveTexts, TwelveDifferentTexts)
{
    QStringList texts;
    for (const TextRow& row : kTexts) {
        const QString text = pageText(row);
        EXPECT_FALSE(texts.contains(text)) << row.page;
        texts.append(text);
    }
}

TEST(ZodiacEncoding, EveryCaptionOfTheThirteenFormsIsBig5)
{
    Program program;
    program.click("Command3");
    ASSERT_EQ(program.visibleName(), "Form65");
    std::vector<FormWindow*> forms{program.visible()};
    for (const TextRow& row : kTexts)
        forms.push_back(program.table().findOrBuild(row.page));
    for (FormWindow* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        QStringList captions{form->windowTitle()};
        for (FormButton* button : form->buttons())
            captions.append(button->text());
        for (LabelWidget* label : form->labels())
            captions.append(label->caption());
        EXPECT_EQ(captions.size(), form->objectName() == "Form65" ? 13 : 7);
        for (const QString& caption : captions) {
            const QByteArray utf8 = caption.toUtf8();
            EXPECT_EQ(notInBig5(std::string_view(utf8.constData(), std::size_t(utf8.size()))), QString())
                << utf8.constData();
            // Control characters only as CR LF pairs.
            const QString bare = QString(caption).remove(QStringLiteral("\r\n"));
            for (const QChar c : bare)
                EXPECT_FALSE(c.category() == QChar::Other_Control) << "U+" << std::hex << int(c.unicode());
        }
    }
}

// ---------------------------------------------------------------------------
// Each long text is its own: no two share a phrase of five characters or more.

namespace {

struct LongText {
    QString form;
    QString text;
};

// The 36 long texts as their labels hold them: the personality and
// money-fortune results, the sign pages' forecasts, the animal pages'
// career and love texts.
std::vector<LongText> longTexts(Program& program)
{
    std::vector<std::pair<QString, const char*>> places;
    for (int n = 57; n <= 64; ++n)
        places.emplace_back(QStringLiteral("Form%1").arg(n), "Label1");
    for (int n = 37; n <= 40; ++n)
        places.emplace_back(QStringLiteral("Form%1").arg(n), "Label1");
    for (int n = 100; n <= 111; ++n)
        places.emplace_back(QStringLiteral("form%1").arg(n), "Label2");
    for (int n = 77; n <= 88; ++n)
        places.emplace_back(QStringLiteral("form%1").arg(n), "Label4");
    std::vector<LongText> texts;
    for (const auto& [form, label] : places) {
        const QByteArray name = form.toUtf8();
        FormWindow* window = program.table().findOrBuild(std::string_view(name.constData(), std::size_t(name.size())));
        LabelWidget* widget = window ? window->label(label) : nullptr;
        texts.push_back({form, widget ? widget->caption() : QString()});
    }
    return texts;
}

// Wording that every text of its kind carries by rule: the headings, the
// almanac's words for the year and its fortune, "no romance star", the
// openings the results must begin with, years and months. A phrase made
// up only of these where it stands in both texts is no copy.
std::vector<bool> fixedWording(const QString& text)
{
    static const QStringList pieces{
        QStringLiteral("事業運勢"), QStringLiteral("感情運勢"), QStringLiteral("運勢"), QStringLiteral("今年"),
        QStringLiteral("流年"), QStringLiteral("沒有桃花星"), QStringLiteral("財運"),
        QStringLiteral("你是一個讀書專家"), QStringLiteral("你是一本正經的人"), QStringLiteral("你有非常浪漫溫柔的一面"),
        QStringLiteral("你喜歡娛樂別人"), QStringLiteral("活潑、開心、不怕生的你"), QStringLiteral("你的個性溫柔敦厚"),
        QStringLiteral("好奇心和探究心旺盛的你"), QStringLiteral("你是一個積極的、行動派"),
        QStringLiteral("下半年財運轉佳"), QStringLiteral("雖然今年財運不錯"), QStringLiteral("財運平平"),
        QStringLiteral("上半年財運佳"),
    };
    static const QRegularExpression datesAndYears(QStringLiteral("\\d{4}年|\\d+ ?月"));
    std::vector<bool> fixed(std::size_t(text.size()), false);
    const auto mark = [&](qsizetype from, qsizetype length) {
        for (qsizetype i = from; i < from + length; ++i)
            fixed[std::size_t(i)] = true;
    };
    for (const QString& piece : pieces) {
        for (qsizetype at = text.indexOf(piece); at >= 0; at = text.indexOf(piece, at + 1))
            mark(at, piece.size());
    }
    for (auto it = datesAndYears.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        mark(match.capturedStart(), match.capturedLength());
    }
    return fixed;
}

// Where each phrase of five characters stands in a text, counted within a
// clause: a punctuation mark, a space or a line break ends a phrase.
std::map<QString, std::vector<qsizetype>> phrasesOfFive(const QString& text)
{
    const auto inClause = [](QChar c) { return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || c.isDigit(); };
    std::map<QString, std::vector<qsizetype>> phrases;
    for (qsizetype at = 0; at + 5 <= text.size(); ++at) {
        bool whole = true;
        for (qsizetype i = at; i < at + 5; ++i)
            whole = whole && inClause(text.at(i));
        if (whole)
            phrases[text.mid(at, 5)].push_back(at);
    }
    return phrases;
}

}  // namespace

TEST(LongTexts, NoTwoTextsShareAPhraseOfFiveCharacters)
{
    Program program;
    const std::vector<LongText> texts = longTexts(program);
    ASSERT_EQ(texts.size(), 36u);
    std::vector<std::map<QString, std::vector<qsizetype>>> phrases;
    std::vector<std::vector<bool>> fixed;
    for (const LongText& entry : texts) {
        ASSERT_FALSE(entry.text.isEmpty()) << entry.form.toStdString();
        phrases.push_back(phrasesOfFive(entry.text));
        fixed.push_back(fixedWording(entry.text));
    }
    const auto allFixed = [&](std::size_t text, const std::vector<qsizetype>& places) {
        for (qsizetype at : places) {
            bool whole = true;
            for (qsizetype i = at; i < at + 5; ++i)
                whole = whole && fixed[text][std::size_t(i)];
            if (whole)
                return true;
        }
        return false;
    };
    QStringList shared;
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            for (const auto& [phrase, places] : phrases[a]) {
                const auto other = phrases[b].find(phrase);
                if (other != phrases[b].end() && !(allFixed(a, places) && allFixed(b, other->second)))
                    shared.append(texts[a].form + QStringLiteral(" ") + texts[b].form + QStringLiteral(" ") + phrase);
            }
        }
    }
    EXPECT_EQ(shared, QStringList()) << shared.join(QStringLiteral("\n")).toStdString();
}
