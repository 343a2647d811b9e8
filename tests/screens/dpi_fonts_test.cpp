// SPDX-License-Identifier: MIT
// Every form at 120 dots per inch, and every caption without the Ming face.
//
// At 120 dpi (set as a user's desktop sets it: the screen reports 120 dpi,
// or the user asks for a scale factor of 1.25) every client area and control
// is 1.25 times its size at 96 dpi in device pixels (one twip is 1/12 of a
// pixel), the text is drawn 1.25 times as large, and the focus, the routes
// and the colours behave as at 96 dpi. Each setting runs in a child copy of
// the test program, since the toolkit reads it once at start-up; the child
// prints what it measured and this process compares it with the same
// measurements at 96 dpi.
//
// Without the font that stands in for "新細明體" (its files hidden from
// fontconfig), every caption still draws, every character with a real glyph
// of some installed face, at the stated size.
#include "support/pixels.h"
#include "support/program.h"
#include "support/scenario.h"

#include "screens/units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

using namespace vellimor;
using namespace vellimor::test;

namespace {

// ------------------------------------------------------------ measuring

// One control as drawn: its rectangle in device pixels, its font's pixel
// size in device pixels, the extent of its drawn text (the pixels of its box
// in its text colour rather than its back colour), and the colour most of
// its box shows.
struct Drawn {
    QString form;
    QString control;  // empty for the form's client area
    QRect device;
    double fontPixels = 0;
    QSize ink;  // empty where the caption wraps, is cut or is covered
    QRgb dominant = 0;
};

// A caption that stands whole on one line of its box: its drawn extent
// says how large its font was drawn.
bool standsOnOneLine(const QWidget* widget, const QString& caption)
{
    if (caption.contains(u'\r') || caption.contains(u'\n') || caption.trimmed().isEmpty())
        return false;
    const QFontMetricsF metrics(widget->font());
    return metrics.horizontalAdvance(caption) <= widget->width() - 8 && metrics.height() <= widget->height() - 4;
}

QString key(const Drawn& d)
{
    return d.form + u'.' + d.control;
}

QRect toDevice(const QRect& logical, double ratio)
{
    const int left = int(std::lround(logical.left() * ratio));
    const int top = int(std::lround(logical.top() * ratio));
    const int right = int(std::lround((logical.left() + logical.width()) * ratio));
    const int bottom = int(std::lround((logical.top() + logical.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

// The pixels of a caption's box that lie at least a quarter of the way from
// its ground to its text colour: how far the text reaches, the soft edges of
// smoothed strokes included, which a regular-weight face drawn smoothed
// leaves pale.
Ink inkReaching(const QImage& image, const QRect& area, QRgb text, QRgb back)
{
    const double dr = qRed(text) - qRed(back);
    const double dg = qGreen(text) - qGreen(back);
    const double db = qBlue(text) - qBlue(back);
    const double full = dr * dr + dg * dg + db * db;
    return scan(image, area, [&](QRgb pixel) {
        const double along = (qRed(pixel) - qRed(back)) * dr + (qGreen(pixel) - qGreen(back)) * dg
            + (qBlue(pixel) - qBlue(back)) * db;
        return along >= 0.25 * full;
    });
}

double fontPixels(const QWidget* widget, double ratio)
{
    return QFontInfo(widget->font()).pixelSize() * ratio;
}

// Every form of the catalogue shown once, grabbed and measured.
std::vector<Drawn> measureEveryForm()
{
    std::vector<Drawn> all;
    FormTable table(programCatalogue());
    for (const Form* form : programCatalogue().forms()) {
        table.show(form->name);
        settle();
        FormWindow* window = table.find(form->name);
        const double ratio = window->devicePixelRatioF();
        // Device pixels per pixel at 96 dpi.
        const double scale = window->dpi() / 96.0 * ratio;
        const QImage image = grabClient(window);
        const QString formName = window->objectName();
        all.push_back({formName, QString(), QRect(QPoint(0, 0), image.size()), 0, QSize(), 0});

        std::vector<QRect> buttons;
        for (FormButton* button : window->buttons())
            buttons.push_back(toDevice(button->geometry(), ratio));
        const std::vector<LabelWidget*>& labels = window->labels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            LabelWidget* label = labels[i];
            const Label& d = label->description();
            const QRgb text = resolveColor(d.foreColor.value_or(kButtonText), label->palette()).rgb();
            const QRgb back = resolveColor(d.backColor.value_or(kButtonFace), label->palette()).rgb();
            const QRect box = toDevice(label->geometry(), ratio);
            // What lies above the label: the buttons and the labels built
            // after it.
            std::vector<QRect> above = buttons;
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                above.push_back(toDevice(labels[j]->geometry(), ratio));
            const bool covered = std::any_of(above.begin(), above.end(), [&](const QRect& r) { return r.intersects(box); });
            const bool measurable = text != back && !covered && standsOnOneLine(label, label->caption());
            all.push_back({formName, label->objectName(), box, fontPixels(label, ratio),
                           measurable ? inkReaching(image, box, text, back).bounds.size() : QSize(), commonestColour(image, box)});
        }
        for (FormButton* button : window->buttons()) {
            const CommandButton& d = button->description();
            const QPalette& pal = button->palette();
            const QRgb text = pal.color(QPalette::ButtonText).rgb();
            const QRgb face = (d.style == ButtonStyle::Graphical && d.backColor ? resolveColor(*d.backColor, pal)
                                                                         : pal.color(QPalette::Button))
                                  .rgb();
            const QRect box = toDevice(button->geometry(), ratio);
            // Inside the edge; the focused button is left out, its focus mark
            // being drawn in the text colour too.
            const int inset = int(std::lround(2 * scale));
            const bool measurable = standsOnOneLine(button, toQString(d.caption)) && (box & image.rect()) == box
                && !button->hasFocus();
            all.push_back({formName, button->objectName(), box, fontPixels(button, ratio),
                           measurable ? inkReaching(image, box.adjusted(inset, inset, -inset, -inset), text, face).bounds.size()
                                      : QSize(),
                           0});
        }
        table.hide(*window);
        settle();
    }
    return all;
}

// A fixed sequence of keys and presses, with what is on screen after each.
QStringList behaviour()
{
    QStringList log;
    const auto note = [&](Program& program, const char* what) {
        FormWindow* window = program.visible();
        bool centred = false;
        if (window) {
            const QPoint offset = window->frameGeometry().center() - window->screen()->availableGeometry().center();
            centred = std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
        }
        log << QStringLiteral("%1: %2 focus %3%4")
                   .arg(QLatin1String(what), program.visibleName(), program.focused(),
                        centred ? QStringLiteral(" centred") : QString());
    };
    {
        Program program;
        note(program, "start");
        program.key(Qt::Key_Tab);
        note(program, "Tab");
        program.key(Qt::Key_Tab);
        note(program, "Tab");
        program.key(Qt::Key_Backtab, Qt::ShiftModifier);
        note(program, "Shift+Tab");
        program.key(Qt::Key_Escape);
        note(program, "Esc");
        program.click("Command0");
        note(program, "click Command0");
        program.key(Qt::Key_Tab);
        program.key(Qt::Key_Return);
        note(program, "Tab, Enter");
        program.key(Qt::Key_Space);
        note(program, "Space");
    }
    {
        Program program;
        program.click("Command1");
        note(program, "click Command1");
        program.key(Qt::Key_Backtab, Qt::ShiftModifier);
        program.key(Qt::Key_Return);
        note(program, "Shift+Tab, Enter");
        program.key(Qt::Key_Space);
        note(program, "Space");
        program.click("Command3");
        note(program, "click Command3");
        program.key(Qt::Key_Tab);
        program.key(Qt::Key_Space);
        note(program, "Tab, Space");
    }
    return log;
}

// What a child prints and this process reads back.
void print(const std::vector<Drawn>& drawn, const QStringList& log)
{
    for (const Drawn& d : drawn) {
        std::printf("D %s %s %d %d %d %d %.3f %d %d %08x\n", qPrintable(d.form),
                    qPrintable(d.control.isEmpty() ? QStringLiteral("-") : d.control), d.device.x(), d.device.y(),
                    d.device.width(), d.device.height(), d.fontPixels, d.ink.width(), d.ink.height(),
                    unsigned(d.dominant));
    }
    for (const QString& line : log)
        std::printf("B %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void parse(const QString& output, std::vector<Drawn>& drawn, QStringList& log)
{
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(QLatin1String("B "))) {
            log << line.mid(2);
            continue;
        }
        if (!line.startsWith(QLatin1String("D ")))
            continue;
        const QStringList f = line.split(u' ');
        if (f.size() != 11)
            continue;
        Drawn d;
        d.form = f[1];
        d.control = f[2] == QLatin1String("-") ? QString() : f[2];
        d.device = QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
        d.fontPixels = f[7].toDouble();
        d.ink = QSize(f[8].toInt(), f[9].toInt());
        d.dominant = f[10].toUInt(nullptr, 16);
        drawn.push_back(d);
    }
}

VELLIMOR_SCENARIO("measure-every-form", [] {
    std::printf("dpi %.2f ratio %.3f\n", QGuiApplication::primaryScreen()->logicalDotsPerInchY(),
                QGuiApplication::primaryScreen()->devicePixelRatio());
    const std::vector<Drawn> drawn = measureEveryForm();
    print(drawn, behaviour());
    return 0;
});

// The descriptions' rectangles, in twips, by form and control name.
struct Described {
    TwipRect rect;
    std::optional<Font> font;
};

std::map<QString, Described> described()
{
    std::map<QString, Described> result;
    for (const Form* form : programCatalogue().forms()) {
        const QString name = toQString(form->name);
        result[name + u'.'] = {TwipRect{0, 0, form->client.width, form->client.height}, std::nullopt};
        for (const Label& label : form->labels) {
            QString control = toQString(label.name);
            if (label.index)
                control += QStringLiteral("(%1)").arg(*label.index);
            result[name + u'.' + control] = {label.rect, label.font ? label.font : form->font};
        }
        for (const CommandButton& button : form->buttons)
            result[name + u'.' + toQString(button.name)] = {button.rect, button.font ? button.font : form->font};
    }
    return result;
}

struct Setting {
    const char* name;
    QStringList environment;  // "@" stands for the folder of the screen configuration
};

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

class At120Dpi : public ::testing::TestWithParam<Setting> {};

TEST_P(At120Dpi, EveryFormScalesByOneAndAQuarterAndBehavesAsAt96Dpi)
{
    // The offscreen screen as a desktop at 120 dpi reports itself.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile config(folder.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 120}]})");
    config.close();
    QStringList environment;
    for (QString entry : GetParam().environment)
        environment << entry.replace(u'@', config.fileName());

    const ChildExit child = runScenario(QStringLiteral("measure-every-form"), environment, 120000);
    ASSERT_FALSE(child.crashed) << child.output.toStdString();
    ASSERT_EQ(child.status, 0) << child.output.toStdString();
    std::vector<Drawn> at120;
    QStringList log120;
    parse(child.output, at120, log120);

    const std::vector<Drawn> at96 = measureEveryForm();
    const QStringList log96 = behaviour();
    ASSERT_EQ(at120.size(), at96.size()) << child.output.toStdString();
    std::map<QString, const Drawn*> reference;
    for (const Drawn& d : at96)
        reference[key(d)] = &d;
    const std::map<QString, Described> twips = described();

    int measured = 0;
    for (const Drawn& d : at120) {
        const std::string where = key(d).toStdString();
        const auto r = reference.find(key(d));
        ASSERT_NE(r, reference.end()) << where;
        const Drawn& base = *r->second;
        const Described& t = twips.at(key(d));
        // One twip is 1/12 of a device pixel; each edge is rounded once at
        // the toolkit's resolution and once on the way to the device.
        const QRect expected(int(std::lround(t.rect.left / 12.0)), int(std::lround(t.rect.top / 12.0)),
                             int(std::lround(t.rect.width / 12.0)), int(std::lround(t.rect.height / 12.0)));
        EXPECT_LE(std::abs(d.device.left() - expected.left()), 1) << where;
        EXPECT_LE(std::abs(d.device.top() - expected.top()), 1) << where;
        EXPECT_LE(std::abs(d.device.width() - expected.width()), 1) << where << " width " << d.device.width();
        EXPECT_LE(std::abs(d.device.height() - expected.height()), 1) << where << " height " << d.device.height();
        if (d.control.isEmpty())
            continue;

        // Fonts: the stated size at 120 dpi, or the default font 1.25 times
        // as large as at 96 dpi.
        const double fontExpected = t.font ? t.font->points * 120.0 / 72.0 : base.fontPixels * 1.25;
        EXPECT_LE(std::abs(d.fontPixels - fontExpected), 1.3) << where << " font " << d.fontPixels << " px";
        // The text itself is drawn larger: it reaches 1.25 times as far,
        // give or take the edge pixels of its strokes.
        const auto grown = [](int from, int to) { return std::abs(to - from * 1.25) <= 2 + from * 0.04; };
        if (!base.ink.isEmpty()) {
            ++measured;
            EXPECT_TRUE(grown(base.ink.width(), d.ink.width()) && grown(base.ink.height(), d.ink.height()))
                << where << ": text reaching " << base.ink.width() << "x" << base.ink.height() << " at 96 dpi, "
                << d.ink.width() << "x" << d.ink.height() << " at 120 dpi";
        }
        // Boxes show the same colours.
        if (d.dominant != 0) {
            EXPECT_EQ(QColor(d.dominant).name().toStdString(), QColor(base.dominant).name().toStdString()) << where;
        }
    }
    EXPECT_GT(measured, 50) << "captions whose drawn size was compared";
    EXPECT_EQ(log120, log96);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, At120Dpi,
    ::testing::Values(
        // The screen reports 120 dpi and the toolkit scales to it.
        Setting{"ScreenAt120Dpi", {QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=@")}},
        // The user sets a scale factor.
        Setting{"ScaleFactor", {QStringLiteral("QT_SCALE_FACTOR=1.25")}},
        // The screen reports 120 dpi and the toolkit does not scale: the
        // program converts twips and points at 120 dpi itself.
        Setting{"ScreenAt120DpiUnscaled",
                {QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=@"), QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0")}}),
    [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ fonts

// Checks every caption of every form as drawn: each character with a real
// glyph (none drawn as the empty box of a missing one) in a face at the
// stated size and weight, and text-coloured pixels in the caption's box.
// Returns the faults found and fills `faces` with the faces that drew the
// captions.
bool isMing(const QString& family);

QStringList checkCaptions(bool mingInstalled, std::set<QString>& faces, int& checked)
{
    QStringList faults;
    FormTable table(programCatalogue());
    for (const Form* form : programCatalogue().forms()) {
        table.show(form->name);
        settle();
        FormWindow* window = table.find(form->name);
        const QImage image = grabClient(window);
        const double ratio = window->devicePixelRatioF();
        std::vector<QRect> buttonBoxes;
        for (FormButton* button : window->buttons())
            buttonBoxes.push_back(toDevice(button->geometry(), ratio));

        const auto check = [&](QWidget* widget, const QString& caption, const std::optional<Font>& stated, QRgb text,
                               QRgb back, const QRect& box, const std::vector<QRect>& skip) {
            const QString where = window->objectName() + u'.' + widget->objectName();
            if (caption.trimmed().isEmpty())
                return;
            ++checked;
            const QFont font = widget->font();
            const QFontInfo info(font);
            if (stated && std::abs(info.pointSizeF() - stated->points) > 0.5)
                faults << QStringLiteral("%1: %2 pt, stated %3").arg(where).arg(info.pointSizeF()).arg(stated->points);
            // What draws each piece of the caption: a face with a real glyph
            // for every character, at the stated size and weight.
            const double pixels = (stated ? stated->points : info.pointSizeF()) * window->dpi() / 72.0;
            // A control that sets no font takes the default one at regular weight.
            const int weight = stated ? stated->weight : QFont::Normal;
            for (const QString& line : LabelWidget::hardLines(caption)) {
                if (line.isEmpty())
                    continue;
                QTextLayout layout(line, font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                for (const QGlyphRun& run : layout.glyphRuns()) {
                    const QRawFont raw = run.rawFont();
                    faces.insert(raw.familyName());
                    if (mingInstalled && stated && !isMing(raw.familyName()))
                        faults << QStringLiteral("%1: \"%2\" drawn in %3, not in the Ming face")
                                      .arg(where, line, raw.familyName());
                    const auto glyphs = run.glyphIndexes();
                    const auto missing = std::count(glyphs.begin(), glyphs.end(), 0u);
                    if (missing > 0)
                        faults << QStringLiteral("%1: %2 characters of \"%3\" have no glyph in %4")
                                      .arg(where)
                                      .arg(missing)
                                      .arg(line, raw.familyName());
                    if (std::abs(raw.pixelSize() - pixels) > 0.75)
                        faults << QStringLiteral("%1: drawn in %2 at %3 px, stated %4 px")
                                      .arg(where, raw.familyName())
                                      .arg(raw.pixelSize())
                                      .arg(pixels);
                    if (std::abs(raw.weight() - weight) > 100)
                        faults << QStringLiteral("%1: drawn in %2 at weight %3, stated %4")
                                      .arg(where, raw.familyName())
                                      .arg(raw.weight())
                                      .arg(weight);
                }
            }
            if (inkNearerText(image, box, text, back, skip).empty())
                faults << QStringLiteral("%1: no text drawn").arg(where);
        };
        for (LabelWidget* label : window->labels()) {
            const Label& d = label->description();
            const QRgb text = resolveColor(d.foreColor.value_or(kButtonText), label->palette()).rgb();
            const QRgb back = resolveColor(d.backColor.value_or(kButtonFace), label->palette()).rgb();
            if (text != back)
                check(label, label->caption(), d.font ? d.font : form->font, text, back,
                      toDevice(label->geometry(), ratio), buttonBoxes);
        }
        for (FormButton* button : window->buttons()) {
            const CommandButton& d = button->description();
            const QPalette& pal = button->palette();
            const QRgb face = (d.style == ButtonStyle::Graphical && d.backColor ? resolveColor(*d.backColor, pal)
                                                                         : pal.color(QPalette::Button))
                                  .rgb();
            const int inset = int(std::lround(6 * ratio));
            check(button, toQString(d.caption), d.font ? d.font : form->font, pal.color(QPalette::ButtonText).rgb(),
                  face, toDevice(button->geometry(), ratio).adjusted(inset, inset, -inset, -inset), {});
        }
        table.hide(*window);
        settle();
    }
    return faults;
}

// The families that stand in for "新細明體" when it is installed.
const QStringList kMingSubstitutes{QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK"),
                                   QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL Mingti2L Big5"),
                                   QStringLiteral("Noto Serif CJK TC")};

bool isMing(const QString& family)
{
    return std::any_of(kMingSubstitutes.begin(), kMingSubstitutes.end(),
                       [&](const QString& ming) { return family.compare(ming, Qt::CaseInsensitive) == 0; })
        || family.startsWith(QLatin1String("AR PL"), Qt::CaseInsensitive);
}

VELLIMOR_SCENARIO("captions-without-ming", [] {
    for (const QString& family : QFontDatabase::families()) {
        if (isMing(family))
            std::printf("FAULT the Ming face %s is still installed\n", qPrintable(family));
    }
    if (QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty())
        std::printf("FAULT no face for Traditional Chinese is installed besides the Ming face"
                    " (Debian: fonts-droid-fallback)\n");
    std::set<QString> faces;
    int checked = 0;
    for (const QString& fault : checkCaptions(false, faces, checked))
        std::printf("FAULT %s\n", fault.toUtf8().constData());
    for (const QString& face : faces)
        std::printf("FACE %s\n", face.toUtf8().constData());
    std::printf("CHECKED %d\n", checked);
    return 0;
});

TEST(Fonts, WithTheMingSubstituteEveryCaptionDrawsInItWithEveryGlyph)
{
    std::set<QString> faces;
    int checked = 0;
    const QStringList faults = checkCaptions(true, faces, checked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_GT(checked, 0);
    // The described face resolves to an installed Ming face.
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), isMing)) << "no caption drawn in a Ming face";
    const QFontInfo ming(toQFont(mingBold(12)));
    EXPECT_TRUE(isMing(ming.family())) << ming.family().toStdString();
}

TEST(Fonts, WithoutTheMingSubstituteEveryCaptionStillDrawsAtItsSizeWithEveryGlyph)
{
    // A fontconfig setup that is the system's with the Ming faces' files
    // left out, as on a machine without them.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile config(folder.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <glob>*/arphic/*</glob>
      <glob>*uming*</glob>
      <glob>*Mingti2L*</glob>
      <glob>*NotoSerifCJK*</glob>
    </rejectfont>
  </selectfont>
</fontconfig>
)");
    config.close();
    const ChildExit child = runScenario(QStringLiteral("captions-without-ming"),
                                        {QStringLiteral("FONTCONFIG_FILE=") + config.fileName()}, 120000);
    ASSERT_FALSE(child.crashed) << child.output.toStdString();
    ASSERT_EQ(child.status, 0) << child.output.toStdString();
    QStringList faults;
    QStringList faces;
    int checked = 0;
    for (const QString& line : child.output.split(u'\n')) {
        if (line.startsWith(QLatin1String("FAULT ")))
            faults << line.mid(6);
        else if (line.startsWith(QLatin1String("FACE ")))
            faces << line.mid(5);
        else if (line.startsWith(QLatin1String("CHECKED ")))
            checked = line.mid(8).toInt();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_GT(checked, 0) << child.output.toStdString();
    EXPECT_FALSE(faces.isEmpty());
    for (const QString& face : faces)
        EXPECT_FALSE(isMing(face)) << face.toStdString();
    std::printf("captions without the Ming face drawn in: %s\n", qPrintable(faces.join(QStringLiteral(", "))));
}

// ------------------------------------------------------------ resolutions

// How the user's desktop sets the resolution: the screen's own dots per
// inch (with or without the toolkit's scaling) or a scale factor.
struct Resolution {
    const char* name;
    int dpi;                 // 0: as the test program runs, 96 dpi
    const char* scaleFactor;  // QT_SCALE_FACTOR, or nullptr
    bool unscaled;           // QT_ENABLE_HIGHDPI_SCALING=0
    // Which of the small texts come out unsmoothed, in the text colour
    // alone: the animal page's text (9 pt regular), the sign page's forecast
    // (9.75 pt bold), the personality result's text (12 pt bold), a
    // question (15.75 pt bold).
    std::array<bool, 4> unsmoothed;
};

void PrintTo(const Resolution& r, std::ostream* out)
{
    *out << r.name;
}

// The environment of a child that runs at this resolution; the screen
// configuration is written into `folder`.
QStringList environmentFor(const Resolution& r, const QTemporaryDir& folder)
{
    QStringList environment;
    if (r.dpi) {
        QFile config(folder.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 2400, )"
                                        R"("height": 1800, "logicalDpi": %1}]})")
                             .arg(r.dpi)
                             .toUtf8());
        }
        environment << QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + config.fileName();
    }
    if (r.scaleFactor)
        environment << QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(r.scaleFactor);
    if (r.unscaled)
        environment << QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0");
    return environment;
}

// A form that holds one label of a described form alone, on the form's
// ground, with the label's height multiplied by `taller`.
struct LoneLabel {
    Label label;
    Form form;
};

LoneLabel loneLabel(const Form& page, std::string_view name, int taller)
{
    LoneLabel lone{};
    for (const Label& label : page.labels) {
        if (label.name == name)
            lone.label = label;
    }
    lone.label.rect.height *= taller;
    lone.form = Form{.name = page.name, .caption = page.caption,
                     .client = {0, 0, page.client.width, lone.label.rect.top + lone.label.rect.height},
                     .backColor = page.backColor, .font = page.font};
    return lone;
}

// The label's box as the user sees it, in device pixels.
QImage drawnBox(const LoneLabel& lone)
{
    FormWindow window(lone.form, QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    window.show();
    settle();
    LabelWidget* label = window.labels().front();
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Prints, for each animal page, how many pixel rows of its career and love
// text lie below its box: drawn in a box three times as high, the text
// shows nothing below the height of its own box when its box holds it whole.
// Then, for each small text, how many of its pixels are in the text colour
// and how many between it and the ground.
// A caption drawn black on white by a label of the given font, in a box
// wide and tall enough for it, as coverage: 0 ground, 1 full ink.
std::vector<std::vector<float>> drawnCoverage(std::string_view caption, const Font& font)
{
    const int pixels = int(std::ceil(font.points * 96 / 72));
    const int width = pixels * 50 * 15;
    const int height = pixels * 2 * 15;
    const Label label{.name = "Label1", .caption = caption, .rect = {0, 0, width, height}, .tabIndex = 0,
                      .backColor = OleColor{0x00FFFFFFu}, .foreColor = OleColor{0x00000000u}, .font = font};
    const Form form{.name = "Fixture", .caption = "粗體", .client = {0, 0, width, height},
                    .labels = std::span(&label, 1)};
    FormWindow window(form, QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    window.show();
    settle();
    const QImage image = window.labels().front()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<float>> rows(std::size_t(image.height()), std::vector<float>(std::size_t(image.width())));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rows[std::size_t(y)][std::size_t(x)] = 1.f - float(qGray(image.pixel(x, y))) / 255.f;
    return rows;
}

// A caption drawn by a standard-look button of the given font, as coverage
// of the button's face colour by its text colour, inside the button's edge.
std::vector<std::vector<float>> buttonCoverage(std::string_view caption, const Font& font, double* captionLeft)
{
    const int pixels = int(std::ceil(font.points * 96 / 72));
    const int width = pixels * 12 * 15;
    const int height = pixels * 2 * 15;
    const CommandButton button{.name = "Command1", .caption = caption, .rect = {0, 0, width, height},
                               .tabIndex = 0, .font = font};
    // A second button takes the focus, so that no focus mark is drawn here.
    const CommandButton other{.name = "Command2", .caption = "好", .rect = {0, height, 600, 300}, .tabIndex = 1};
    const std::array<CommandButton, 2> buttons{button, other};
    const Form form{.name = "Fixture", .caption = "粗體", .client = {0, 0, width, height + 300}, .buttons = buttons};
    FormWindow window(form, QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    window.show();
    settle();
    window.buttons().back()->setFocus();
    settle();
    FormButton* drawn = window.buttons().front();
    const QImage image = drawn->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double face = qGray(drawn->palette().color(QPalette::Button).rgb());
    const double text = qGray(drawn->palette().color(QPalette::ButtonText).rgb());
    const int edge = int(std::ceil(4 * image.devicePixelRatio()));
    std::vector<std::vector<float>> rows(std::size_t(image.height()), std::vector<float>(std::size_t(image.width())));
    for (int y = edge; y < image.height() - edge; ++y)
        for (int x = edge; x < image.width() - edge; ++x)
            rows[std::size_t(y)][std::size_t(x)] =
                float(std::clamp((face - qGray(image.pixel(x, y))) / (face - text), 0.0, 1.0));
    // The caption is centred: its characters start half its width left of
    // the middle.
    const double em = font.points * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72
        * image.devicePixelRatio();
    *captionLeft = image.width() / 2.0 - em * QString::fromUtf8(caption.data(), qsizetype(caption.size())).size() / 2;
    return rows;
}

// Neighbouring characters of a line of full-width characters (each one em
// wide, `cell` device pixels) whose ink the bold runs together: on some
// row, every pixel from the left character's last regular ink to the right
// one's first (ink: coverage at least 1/2) is ink in the bold.
int touchingPairs(const std::vector<std::vector<float>>& regular, const std::vector<std::vector<float>>& bold,
                  double cell, int characters, double start = 0)
{
    int touching = 0;
    for (int i = 0; i + 1 < characters; ++i) {
        const int left = int(std::lround(start + i * cell)), middle = int(std::lround(start + (i + 1) * cell)),
                  right = int(std::lround(start + (i + 2) * cell));
        bool touches = false;
        for (std::size_t y = 0; y < regular.size() && !touches; ++y) {
            const std::vector<float>& r = regular[y];
            int last = -1, first = -1;
            for (int x = left; x < middle && x < int(r.size()); ++x)
                if (r[std::size_t(x)] >= 0.5f)
                    last = x;
            for (int x = right - 1; x >= middle; --x)
                if (x < int(r.size()) && r[std::size_t(x)] >= 0.5f)
                    first = x;
            if (last < 0 || first < 0)
                continue;
            touches = true;
            for (int x = last; x <= first && touches; ++x)
                touches = bold[y][std::size_t(x)] >= 0.5f;
        }
        touching += touches;
    }
    return touching;
}

double totalCoverage(const std::vector<std::vector<float>>& rows)
{
    double sum = 0;
    for (const auto& row : rows)
        for (float c : row)
            sum += c;
    return sum;
}

// For bold captions of the forms, the device pixel size, the bold's ink
// over the regular weight's and the neighbouring characters the bold runs
// together.
void printBoldAtThisResolution()
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const std::pair<const char*, double> captions[] = {
        {"二○○七年是牡羊座忙碌的一年，愛情和人際關係的運勢都很平穩", 9.75},
        {"書畫量你很誠實，做事認真", 11.25},
        {"書畫量你很誠實，做事認真", 12},
        {"書畫量你很誠實", 15.75},
        {"心理測驗", 20.25},
        {"Vellimor", 39.75},
        {"牡羊座", 48},
    };
    for (const auto& [caption, points] : captions) {
        const Font bold = mingBold(points);
        Font regular = bold;
        regular.weight = 400;
        const auto boldInk = drawnCoverage(caption, bold);
        const auto regularInk = drawnCoverage(caption, regular);
        const double pixels = points * dpi / 72 * ratio;
        const QString text = QString::fromUtf8(caption);
        const bool fullWidth = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2000; });
        // Pairs that touch in bold and did not in the regular weight.
        const int joined = fullWidth ? touchingPairs(regularInk, boldInk, pixels, int(text.size()))
                - touchingPairs(regularInk, regularInk, pixels, int(text.size()))
                                     : 0;
        std::printf("BOLD %.2f %.3f %d %s\n", pixels, totalCoverage(boldInk) / totalCoverage(regularInk), joined,
                    caption);
    }
    // Buttons: an answer (12 points) and a home-menu button (20.25 points).
    const std::pair<const char*, double> buttonCaptions[] = {{"書畫量你很誠實", 12}, {"心理測驗", 20.25}};
    for (const auto& [caption, points] : buttonCaptions) {
        const Font bold = mingBold(points);
        Font regular = bold;
        regular.weight = 400;
        double left = 0;
        const auto boldInk = buttonCoverage(caption, bold, &left);
        const auto regularInk = buttonCoverage(caption, regular, &left);
        const double pixels = points * dpi / 72 * ratio;
        const int characters = int(QString::fromUtf8(caption).size());
        const int joined = touchingPairs(regularInk, boldInk, pixels, characters, left)
            - touchingPairs(regularInk, regularInk, pixels, characters, left);
        std::printf("BOLD %.2f %.3f %d button %s\n", pixels, totalCoverage(boldInk) / totalCoverage(regularInk),
                    joined, caption);
    }
}

int printTextsAtThisResolution()
{
    for (int n = 77; n <= 88; ++n) {
        const std::string name = "form" + std::to_string(n);
        const Form* page = programCatalogue().form(name);
        LoneLabel own = loneLabel(*page, "Label4", 1);
        LoneLabel tall = loneLabel(*page, "Label4", 3);
        own.form.labels = std::span(&own.label, 1);
        tall.form.labels = std::span(&tall.label, 1);
        const QImage box = drawnBox(own);
        const QImage whole = drawnBox(tall);
        const QRgb ground = resolveColor(*own.label.backColor, QPalette()).rgb();
        int below = 0;
        for (int y = box.height(); y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (whole.pixel(x, y) != ground) {
                    ++below;
                    break;
                }
            }
        }
        // What the box shows is the upper part of the whole text.
        const bool same = whole.copy(0, 0, box.width(), box.height()) == box;
        std::printf("TEXT %s %d %d\n", name.c_str(), below, same ? 1 : 0);
    }
    const std::array<std::pair<const char*, const char*>, 4> small{
        {{"form77", "Label4"}, {"form108", "Label2"}, {"Form57", "Label1"}, {"Form0", "Label1"}}};
    for (const auto& [formName, labelName] : small) {
        LoneLabel lone = loneLabel(*programCatalogue().form(formName), labelName, 1);
        lone.form.labels = std::span(&lone.label, 1);
        const QImage image = drawnBox(lone);
        const QRgb ground = resolveColor(*lone.label.backColor, QPalette()).rgb();
        const QRgb text = resolveColor(*lone.label.foreColor, QPalette()).rgb();
        long full = 0, between = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                full += pixel == text;
                between += pixel != text && pixel != ground;
            }
        }
        std::printf("INK %s %ld %ld\n", formName, full, between);
    }
    printBoldAtThisResolution();
    std::fflush(stdout);
    return 0;
}

VELLIMOR_SCENARIO("texts-at-this-resolution", printTextsAtThisResolution);

class AtEveryResolution : public ::testing::TestWithParam<Resolution> {};

TEST_P(AtEveryResolution, EveryAnimalTextShowsWholeSmallTextIsUnsmoothedOnlyOnBitmapsAndBoldLooksAlike)
{
    const Resolution& r = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ChildExit child = runScenario(QStringLiteral("texts-at-this-resolution"), environmentFor(r, folder), 120000);
    ASSERT_FALSE(child.crashed) << child.output.toStdString();
    ASSERT_EQ(child.status, 0) << child.output.toStdString();
    int pages = 0;
    int bolds = 0;
    std::vector<std::pair<long, long>> ink;
    for (const QString& line : child.output.split(u'\n')) {
        const QStringList f = line.split(u' ');
        if (f.size() == 4 && f[0] == QLatin1String("TEXT")) {
            ++pages;
            EXPECT_EQ(f[2].toInt(), 0) << f[1].toStdString() << ": rows of text below the box";
            EXPECT_EQ(f[3].toInt(), 1) << f[1].toStdString() << ": the box does not show the text's top";
        } else if (f.size() == 4 && f[0] == QLatin1String("INK")) {
            ink.emplace_back(f[2].toLong(), f[3].toLong());
        } else if (f.size() >= 5 && f[0] == QLatin1String("BOLD")) {
            ++bolds;
            // Bold looks alike at every resolution: half again the regular
            // ink under 20 device pixels, with no two neighbouring
            // characters run together; about twice from 20 pixels on.
            const double pixels = f[1].toDouble();
            const double more = f[2].toDouble();
            const std::string what = f.mid(4).join(u' ').toStdString() + " at " + f[1].toStdString() + " px";
            if (pixels < 20) {
                EXPECT_GE(more, 1.3) << what;
                EXPECT_LE(more, 1.7) << what;
                EXPECT_EQ(f[3].toInt(), 0) << what << ": neighbouring characters touching";
            } else {
                EXPECT_GE(more, 1.8) << what;
                EXPECT_LE(more, 2.4) << what;
            }
        }
    }
    EXPECT_EQ(bolds, 9) << child.output.toStdString();
    EXPECT_EQ(pages, 12) << child.output.toStdString();
    ASSERT_EQ(ink.size(), r.unsmoothed.size()) << child.output.toStdString();
    const char* texts[] = {"animal text", "forecast", "result text", "question"};
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const long drawn = ink[i].first + ink[i].second;
        EXPECT_GT(drawn, 0) << texts[i];
        if (r.unsmoothed[i])
            EXPECT_EQ(ink[i].second, 0) << texts[i] << ": pixels between text colour and ground";
        else
            EXPECT_GT(ink[i].second, drawn / 4) << texts[i] << ": drawn unsmoothed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, AtEveryResolution,
    ::testing::Values(
        // The face's bitmaps at 12, 13 and 16 pixels, one device pixel each.
        Resolution{"At96Dpi", 0, nullptr, false, {true, true, true, false}},
        // Scaled by the toolkit, glyphs are filled from outlines: smoothed.
        Resolution{"ScreenAt120Dpi", 120, nullptr, false, {false, false, false, false}},
        Resolution{"ScreenAt144Dpi", 144, nullptr, false, {false, false, false, false}},
        Resolution{"ScreenAt192Dpi", 192, nullptr, false, {false, false, false, false}},
        Resolution{"ScaleFactor1_25", 0, "1.25", false, {false, false, false, false}},
        Resolution{"ScaleFactor2", 0, "2", false, {false, false, false, false}},
        // Unscaled, 9 points are 15 pixels at 120 dpi, a size the face has
        // bitmaps for; at 144 dpi no size is.
        Resolution{"ScreenAt120DpiUnscaled", 120, nullptr, true, {true, true, false, false}},
        Resolution{"ScreenAt144DpiUnscaled", 144, nullptr, true, {false, false, false, false}}),
    [](const ::testing::TestParamInfo<Resolution>& info) { return std::string(info.param.name); });

}  // namespace
