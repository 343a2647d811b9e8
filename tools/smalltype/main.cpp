// SPDX-License-Identifier: MIT
// vellimor-smalltype: how the Ming face reads at the small sizes of the long
// texts under each hinting and antialiasing setting the toolkit offers.
//
//   vellimor-smalltype DIR
//
// renders, for every setting, the first personality result's text (white on
// black, 16 px), a sign page's forecast text (13 px) and the dense
// characters 書 讀 聰 像 途 alone at 12 to 16 px, writes side-by-side sheets
// to DIR/<sheet>-<platform>.png and prints a markdown table of measures:
//
// - full white: of the result text's pixels that differ from its black
//   ground, the share that is pure white (255, 255, 255);
// - strokes apart: for 書 讀 聰 at 13 and 16 px, the enclosed gaps (counts
//   of 4-connected regions of clear ground, coverage at most 1/4, that the
//   glyph closes in: every counter of 口, 日, 田 that stays open is one) and
//   the most horizontal strokes a single vertical scan crosses (runs of
//   coverage at least 1/2, counted only when a clear pixel separates them);
// - metrics: whether every label of every form breaks its lines at the
//   same characters and places them at the same heights and advances as
//   with the program's current font.
//
// The platform is the one the environment selects: run it once with
// QT_QPA_PLATFORM=offscreen and once under xvfb-run -a, where fontconfig's
// and the X resources' settings apply.
#include "screens/labelwidget.h"
#include "screens/units.h"
#include "vellimor.h"
#include "screens/application.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace vellimor;

namespace {

struct Setting {
    const char* name;
    QFont::HintingPreference hinting;
    QFont::StyleStrategy strategy;
    bool program = false;  // the program's own font, as toQFont makes it
};

const Setting kSettings[] = {
    {"default (before)", QFont::PreferDefaultHinting, QFont::PreferDefault},
    {"no hinting", QFont::PreferNoHinting, QFont::PreferDefault},
    {"vertical hinting", QFont::PreferVerticalHinting, QFont::PreferDefault},
    {"full hinting", QFont::PreferFullHinting, QFont::PreferDefault},
    {"antialias", QFont::PreferDefaultHinting, QFont::PreferAntialias},
    {"no subpixel", QFont::PreferDefaultHinting, QFont::NoSubpixelAntialias},
    {"quality", QFont::PreferDefaultHinting, QFont::PreferQuality},
    {"outline", QFont::PreferDefaultHinting, QFont::ForceOutline},
    {"no antialias", QFont::PreferDefaultHinting, QFont::NoAntialias},
    {"no antialias, no hinting", QFont::PreferNoHinting, QFont::NoAntialias},
    {"no antialias, vertical hinting", QFont::PreferVerticalHinting, QFont::NoAntialias},
    {"no antialias, full hinting", QFont::PreferFullHinting, QFont::NoAntialias},
    {"full hinting, no subpixel", QFont::PreferFullHinting, QFont::NoSubpixelAntialias},
    {"program", QFont::PreferDefaultHinting, QFont::PreferDefault, true},
};

constexpr double kDpi = 96;
const QString kDense = QStringLiteral("書讀聰像途");
const QString kMeasured = QStringLiteral("書讀聰");

// A described font with the setting applied, at its pixel size at 96 dpi
// whatever the platform's resolution.
QFont applied(const Font& described, const Setting& setting, int pixels = 0)
{
    if (setting.program) {
        Font sized = described;
        if (pixels)
            sized.points = pixels * 72 / kDpi;
        return toQFont(sized);
    }
    QFont font = toQFont(described);
    font.setPixelSize(pixels ? pixels : int(std::lround(described.points * kDpi / 72)));
    font.setHintingPreference(setting.hinting);
    font.setStyleStrategy(setting.strategy);
    return font;
}

// ------------------------------------------------------------ layout

// Where a caption's lines fall in its box, as the label lays them out: each
// line's first character, length, top and the x of every glyph.
struct LineFall {
    int start, length;
    qreal y;
    std::vector<qreal> xs;
    bool operator==(const LineFall&) const = default;
};

std::vector<LineFall> lineFalls(const QString& caption, const QFont& font, QSize box, bool centred)
{
    std::vector<LineFall> falls;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    qreal y = 0;
    for (const QString& text : LabelWidget::hardLines(caption)) {
        if (y >= box.height())
            break;
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        const qreal top = y;
        while (y < box.height()) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, y - top));
            y += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            LineFall fall{line.textStart(), line.textLength(), top + line.y(), {}};
            for (const QGlyphRun& run : line.glyphRuns())
                for (const QPointF& p : run.positions())
                    fall.xs.push_back(p.x());
            falls.push_back(std::move(fall));
        }
    }
    return falls;
}

// ------------------------------------------------------------ rendering

struct Box {
    const Form* form;
    const Label* label;
};

QImage renderLabel(const Box& box, const Setting& setting)
{
    LabelWidget widget(*box.label, nullptr);
    widget.setFont(applied(*box.label->font, setting));
    widget.resize(twipsToPixels(box.label->rect, kDpi).size());
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage renderCharacter(QChar c, int pixels, const Font& described, const Setting& setting)
{
    const int side = pixels * 2;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(applied(described, setting, pixels));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString(c));
    return image;
}

// Coverage of a pixel of white-on-black text: 0 ground, 1 full ink.
double coverage(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / (3.0 * 255);
}

// ------------------------------------------------------------ measures

// Of the pixels that differ from the ground, the share in the text colour
// itself.
double fullInkShare(const QImage& image, QRgb ground, QRgb text)
{
    long ink = 0, full = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
            if (p == (ground & 0xFFFFFFu))
                continue;
            ++ink;
            full += p == (text & 0xFFFFFFu);
        }
    return ink ? double(full) / ink : 0;
}

double totalInk(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += coverage(image.pixel(x, y));
    return sum;
}

// Strokes a scan crosses: runs of coverage >= 1/2, a new one counted only
// after a clear pixel (coverage <= 1/4) since the last.
int strokesAlong(const std::vector<double>& scan)
{
    int strokes = 0;
    bool clearSince = true;
    for (double c : scan) {
        if (c <= 0.25)
            clearSince = true;
        else if (c >= 0.5 && clearSince) {
            ++strokes;
            clearSince = false;
        }
    }
    return strokes;
}

struct Strokes {
    int gaps = 0;        // enclosed clear regions
    int horizontal = 0;  // most strokes on one vertical scan
};

Strokes strokes(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<double> c(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c[std::size_t(y) * w + x] = coverage(image.pixel(x, y));
    Strokes result;
    for (int x = 0; x < w; ++x) {
        std::vector<double> scan(h);
        for (int y = 0; y < h; ++y)
            scan[y] = c[std::size_t(y) * w + x];
        result.horizontal = std::max(result.horizontal, strokesAlong(scan));
    }
    // Clear regions, 4-connected; those touching the image's edge are the
    // ground around the glyph, the rest are gaps it encloses.
    std::vector<int> seen(c.size(), 0);
    for (int start = 0; start < int(c.size()); ++start) {
        if (seen[start] || c[start] > 0.25)
            continue;
        bool edge = false;
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            edge = edge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int j = n[1] * w + n[0];
                if (!seen[j] && c[j] <= 0.25) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        result.gaps += !edge;
    }
    return result;
}

// ------------------------------------------------------------ sheets

QFont captionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    return font;
}

QImage enlarged(const QImage& image, int factor)
{
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Pictures side by side in one row per setting, each captioned.
QImage sheet(const std::vector<std::pair<QString, std::vector<QImage>>>& rows, int gap = 8)
{
    const int captionHeight = 18;
    int width = 0, height = 0;
    for (const auto& [caption, pictures] : rows) {
        int w = gap, h = 0;
        for (const QImage& p : pictures) {
            w += p.width() + gap;
            h = std::max(h, p.height());
        }
        width = std::max(width, w);
        height += captionHeight + h + gap;
    }
    QImage out(width, height + gap, QImage::Format_RGB32);
    out.fill(QColor(200, 200, 200));
    QPainter painter(&out);
    painter.setFont(captionFont());
    int y = gap;
    for (const auto& [caption, pictures] : rows) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(gap, y, width - 2 * gap, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, caption);
        y += captionHeight;
        int x = gap, h = 0;
        for (const QImage& p : pictures) {
            painter.drawImage(x, y, p);
            x += p.width() + gap;
            h = std::max(h, p.height());
        }
        y += h + gap;
    }
    return out;
}

// Captioned pictures side by side, `columns` to a row.
QImage grid(const std::vector<std::pair<QString, QImage>>& cells, int columns, int gap = 8)
{
    const int captionHeight = 18;
    int cellWidth = 0, cellHeight = 0;
    for (const auto& [caption, picture] : cells) {
        cellWidth = std::max(cellWidth, picture.width());
        cellHeight = std::max(cellHeight, picture.height());
    }
    const int rows = (int(cells.size()) + columns - 1) / columns;
    QImage out(gap + columns * (cellWidth + gap), gap + rows * (captionHeight + cellHeight + gap), QImage::Format_RGB32);
    out.fill(QColor(200, 200, 200));
    QPainter painter(&out);
    painter.setFont(captionFont());
    painter.setPen(Qt::black);
    for (int i = 0; i < int(cells.size()); ++i) {
        const int x = gap + (i % columns) * (cellWidth + gap);
        const int y = gap + (i / columns) * (captionHeight + cellHeight + gap);
        painter.drawText(QRect(x, y, cellWidth, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, cells[i].first);
        painter.drawImage(x, y + captionHeight, cells[i].second);
    }
    return out;
}

// ------------------------------------------------------------ the run

const Label* findLabel(const Form& form, std::string_view name)
{
    for (const Label& label : form.labels)
        if (label.name == name)
            return &label;
    return nullptr;
}

// The first sign page's forecast: the first label drawn at 9.75 points.
Box findForecast(const Catalogue& catalogue)
{
    for (const Form* form : catalogue.forms())
        for (const Label& label : form->labels)
            if (label.font && label.font->points == 9.75)
                return {form, &label};
    return {nullptr, nullptr};
}

QByteArray digest(const std::vector<QImage>& images)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QImage& image : images)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    return hash.result();
}

// Lines of every label with a described font, and the advance of every
// button caption with one, under a setting.
struct Metrics {
    std::vector<std::vector<LineFall>> labels;
    std::vector<qreal> buttons;
    bool operator==(const Metrics&) const = default;
};

Metrics metricsOf(const Catalogue& catalogue, const Setting& setting)
{
    Metrics metrics;
    for (const Form* form : catalogue.forms()) {
        for (const Label& label : form->labels) {
            const std::optional<Font>& font = label.font ? label.font : form->font;
            if (!font)
                continue;
            metrics.labels.push_back(lineFalls(toQString(label.caption), applied(*font, setting),
                                               twipsToPixels(label.rect, kDpi).size(), label.alignment == Alignment::Centre));
        }
        for (const CommandButton& button : form->buttons) {
            const std::optional<Font>& font = button.font ? button.font : form->font;
            if (font)
                metrics.buttons.push_back(QFontMetricsF(applied(*font, setting)).horizontalAdvance(toQString(button.caption)));
        }
    }
    return metrics;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: vellimor-smalltype DIR\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    setUpApplication(app);
    const QString directory = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(directory);
    const QString platform = QGuiApplication::platformName();
    const Catalogue& catalogue = programCatalogue();

    const Form* form57 = catalogue.form("Form57");
    const Box result{form57, findLabel(*form57, "Label1")};
    const Box forecast = findForecast(catalogue);
    if (!result.label || !forecast.label) {
        std::fputs("vellimor-smalltype: the result text or a forecast is missing\n", stderr);
        return 1;
    }
    const Font& ming = *result.label->font;

    const Metrics current = metricsOf(catalogue, kSettings[0]);
    std::printf("Platform: %s at %g dpi; face: %s\n\n", qPrintable(platform),
                QGuiApplication::primaryScreen()->logicalDotsPerInchY(),
                qPrintable(QFontInfo(applied(ming, kSettings[0])).family()));
    std::printf("| Setting | Same pictures as | Full white, Form57 | Full ink, forecast | Bold / regular ink | Lines and advances |");
    for (int px : {13, 16})
        for (QChar c : kMeasured)
            std::printf(" %s %d px |", qPrintable(QString(c)), px);
    std::printf("\n|---|---|---|---|---|---|");
    for (int i = 0; i < 2 * int(kMeasured.size()); ++i)
        std::printf("---|");
    std::printf("\n");

    std::map<QByteArray, QString> seen;
    std::vector<std::pair<QString, QImage>> resultCells;
    std::vector<std::pair<QString, std::vector<QImage>>> detailRows, forecastRows, glyphRows;
    for (const Setting& setting : kSettings) {
        const QImage resultImage = renderLabel(result, setting);
        const QImage forecastImage = renderLabel(forecast, setting);
        std::vector<QImage> glyphs;
        for (int px = 12; px <= 16; ++px)
            for (QChar c : kDense)
                glyphs.push_back(renderCharacter(c, px, ming, setting));
        const QByteArray key = digest({resultImage, forecastImage}) + digest(glyphs);
        const auto earlier = seen.find(key);
        const QString same = earlier == seen.end() ? QStringLiteral("–") : earlier->second;

        const QPalette palette;
        const QRgb forecastGround = resolveColor(forecast.label->backColor.value_or(kButtonFace), palette).rgb();
        const QRgb forecastText = resolveColor(forecast.label->foreColor.value_or(kButtonText), palette).rgb();
        Label regular = *result.label;
        Font regularFont = *regular.font;
        regularFont.weight = 400;
        regular.font = regularFont;
        const double boldRatio = totalInk(resultImage) / totalInk(renderLabel({form57, &regular}, setting));
        std::printf("| %s | %s | %.1f %% | %.1f %% | %.2f | %s |", setting.name, qPrintable(same),
                    100 * fullInkShare(resultImage, qRgb(0, 0, 0), qRgb(255, 255, 255)),
                    100 * fullInkShare(forecastImage, forecastGround, forecastText), boldRatio,
                    metricsOf(catalogue, setting) == current ? "same" : "**differ**");
        for (int px : {13, 16})
            for (QChar c : kMeasured) {
                const Strokes s = strokes(renderCharacter(c, px, ming, setting));
                std::printf(" %d gaps, %d strokes |", s.gaps, s.horizontal);
            }
        std::printf("\n");
        if (earlier != seen.end())
            continue;
        seen.emplace(key, QString::fromUtf8(setting.name));

        const QString caption = QString::fromUtf8(setting.name);
        resultCells.push_back({caption, resultImage});
        detailRows.push_back({caption, {enlarged(resultImage.copy(0, 0, resultImage.width(), 66), 3)}});
        forecastRows.push_back({caption, {enlarged(forecastImage.copy(0, 0, forecastImage.width(), 56), 3)}});
        std::vector<QImage> big;
        for (const QImage& g : glyphs)
            big.push_back(enlarged(g.copy(g.width() / 4 - 1, g.height() / 4 - 1, g.width() / 2 + 2, g.height() / 2 + 2), 3));
        glyphRows.push_back({caption + QStringLiteral("  (12, 13, 14, 15, 16 px)"), big});
    }
    // The face as designed, for the counts a glyph can show: 48 px, where
    // every stroke has room.
    std::printf("| design, 48 px | | | | | |");
    for (int i = 0; i < 2; ++i)
        for (QChar c : kMeasured) {
            const Strokes s = strokes(renderCharacter(c, 48, ming, kSettings[0]));
            std::printf(" %d gaps, %d strokes |", s.gaps, s.horizontal);
        }
    std::printf("\n");

    const auto save = [&](const QImage& image, const QString& name) {
        const QString path = QDir(directory).filePath(name + u'-' + platform + QStringLiteral(".png"));
        if (!image.save(path))
            std::fprintf(stderr, "vellimor-smalltype: cannot write %s\n", qPrintable(path));
    };
    save(grid(resultCells, 3), QStringLiteral("form57"));
    save(sheet(detailRows), QStringLiteral("form57-3x"));
    save(sheet(forecastRows), QStringLiteral("forecast-3x"));
    save(sheet(glyphRows, 4), QStringLiteral("glyphs-3x"));
    return 0;
}
