// SPDX-License-Identifier: MIT
// vellimor-smalltype DIR: ways of making the Ming face bold, compared
// at the sizes and resolutions the forms are drawn at.
//
// The face has no bold of its own, so every bold is made from the regular
// glyphs. Each way is drawn at the regular glyphs' advances, so no line
// breaks differently, black on white, and measured:
//
// - bold / regular ink: the sum of every pixel's coverage in bold over the
//   same in the regular weight, for a line of forecast text;
// - touching pairs: of the neighbouring characters of that line, those
//   whose ink runs together: a pair touches where, on some pixel row, every
//   pixel from the left character's last regular ink to the right
//   character's first is ink (coverage at least 1/2) in bold;
// - strokes of 書, 畫 and 量: the most horizontal strokes one vertical scan
//   crosses, a stroke being a run of coverage at least 1/2 counted only
//   after a clear pixel (at most 1/4).
//
// It prints a markdown table and writes three-times enlarged crops of each
// way to DIR/bold-<size>.png.
#include "bold.h"

#include "screens/labelwidget.h"
#include "screens/units.h"
#include "vellimor.h"

#include <QDir>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

using namespace vellimor;

namespace {

// A coverage picture in device pixels: 0 ground, 1 full ink.
struct Coverage {
    int width = 0, height = 0;
    std::vector<float> c;
    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.f : c[std::size_t(y) * width + x];
    }
    float& operator()(int x, int y) { return c[std::size_t(y) * width + x]; }
};

Coverage coverageOf(const QImage& image)
{
    Coverage result{image.width(), image.height(), std::vector<float>(std::size_t(image.width()) * image.height())};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result(x, y) = 1.f - float(qGray(image.pixel(x, y))) / 255.f;
    return result;
}

QImage pictureOf(const Coverage& c)
{
    QImage image(c.width, c.height, QImage::Format_RGB32);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int v = 255 - int(std::lround(std::clamp(c.at(x, y), 0.f, 1.f) * 255));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// One line of text laid out in the bold font as a label lays it out, with
// the regular glyphs of the same face at the same places.
struct Line {
    QList<QGlyphRun> bold;
    QList<QGlyphRun> regular;
    std::vector<qreal> cells;  // each character's left edge, then the line's end
    QSizeF size;
};

Line layOutLine(const QString& text, const QFont& boldFont, const QFont& regularFont)
{
    Line line;
    QTextLayout layout(text, boldFont);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLeadingIncluded(true);
    l.setLineWidth(100000);
    layout.endLayout();
    line.bold = layout.glyphRuns();
    const QRawFont regularRaw = QRawFont::fromFont(regularFont);
    for (QGlyphRun run : line.bold) {
        run.setRawFont(regularRaw);
        line.regular.push_back(run);
    }
    for (int i = 0; i <= text.size(); ++i)
        line.cells.push_back(l.cursorToX(i));
    line.size = QSizeF(l.naturalTextWidth(), l.height());
    return line;
}

QImage blank(const QSizeF& logical, qreal ratio)
{
    QImage image((logical * ratio).toSize() + QSize(8, 8), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

Coverage drawRuns(const QList<QGlyphRun>& runs, const QSizeF& size, qreal ratio)
{
    QImage image = blank(size, ratio);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(QPointF(2, 2), run);
    painter.end();
    return coverageOf(image);
}

// The regular glyphs' outlines, filled and widened by a pen `width` device
// pixels wide, smoothed.
Coverage drawWidened(const QList<QGlyphRun>& runs, const QSizeF& size, qreal ratio, qreal width)
{
    QImage image = blank(size, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(2, 2);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        QPainterPath outlines;
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath glyph = font.pathForGlyph(glyphs[i]);
            glyph.translate(positions[i]);
            outlines.addPath(glyph);
        }
        painter.fillPath(outlines, Qt::black);
        if (width > 0)
            painter.strokePath(outlines, QPen(Qt::black, width / ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.end();
    return coverageOf(image);
}

double totalInk(const Coverage& c)
{
    double sum = 0;
    for (float v : c.c)
        sum += v;
    return sum;
}

int strokesAlong(const std::vector<float>& scan)
{
    int strokes = 0;
    bool clearSince = true;
    for (float c : scan) {
        if (c <= 0.25f)
            clearSince = true;
        else if (c >= 0.5f && clearSince) {
            ++strokes;
            clearSince = false;
        }
    }
    return strokes;
}

int horizontalStrokes(const Coverage& c)
{
    int most = 0;
    for (int x = 0; x < c.width; ++x) {
        std::vector<float> scan(std::size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            scan[std::size_t(y)] = c.at(x, y);
        most = std::max(most, strokesAlong(scan));
    }
    return most;
}

// Pairs of neighbouring characters whose bold ink runs together.
int touchingPairs(const Line& line, const Coverage& bold, qreal ratio)
{
    // Each character's own regular ink, drawn alone at its place.
    std::vector<Coverage> alone;
    for (const QGlyphRun& run : line.regular) {
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QGlyphRun one = run;
            one.setGlyphIndexes({glyphs[i]});
            one.setPositions({positions[i]});
            alone.push_back(drawRuns({one}, line.size, ratio));
        }
    }
    int touching = 0;
    for (std::size_t i = 0; i + 1 < alone.size(); ++i) {
        bool touches = false;
        for (int y = 0; y < bold.height && !touches; ++y) {
            int last = -1, first = -1;
            for (int x = 0; x < bold.width; ++x) {
                if (alone[i].at(x, y) >= 0.5f)
                    last = x;
                if (first < 0 && alone[i + 1].at(x, y) >= 0.5f)
                    first = x;
            }
            if (last < 0 || first < 0 || first <= last)
                continue;
            bool joined = true;
            for (int x = last; x <= first && joined; ++x)
                joined = bold.at(x, y) >= 0.5f;
            touches = joined;
        }
        touching += touches;
    }
    return touching;
}

// ------------------------------------------------------------ the ways

struct Way {
    const char* name;
    // Draws the line in bold this way, or returns nothing where the way does
    // not apply (a way made from bitmaps, where outlines are drawn).
    std::function<std::optional<Coverage>(const Line&, qreal ratio, bool bitmaps, qreal pixels)> draw;
};

std::optional<Coverage> fromRegularBitmaps(const Line& line, qreal ratio, bool bitmaps,
                                           QImage (*embolden)(const QImage&))
{
    if (!bitmaps)
        return std::nullopt;
    QImage regular = pictureOf(drawRuns(line.regular, line.size, ratio));
    // Ink as alpha, as the label keeps it.
    QImage mask(regular.size(), QImage::Format_Alpha8);
    for (int y = 0; y < regular.height(); ++y)
        for (int x = 0; x < regular.width(); ++x)
            mask.setPixel(x, y, 0);
    for (int y = 0; y < regular.height(); ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < regular.width(); ++x)
            row[x] = uchar(255 - qGray(regular.pixel(x, y)));
    }
    const QImage bold = embolden(mask);
    Coverage c{bold.width(), bold.height(), std::vector<float>(std::size_t(bold.width()) * bold.height())};
    for (int y = 0; y < bold.height(); ++y) {
        const uchar* row = bold.constScanLine(y);
        for (int x = 0; x < bold.width(); ++x)
            c(x, y) = row[x] / 255.f;
    }
    return c;
}

const Way kWays[] = {
    {"regular", [](const Line& l, qreal r, bool, qreal) { return std::optional(drawRuns(l.regular, l.size, r)); }},
    {"toolkit's bold (before)",
     [](const Line& l, qreal r, bool, qreal) { return std::optional(drawRuns(l.bold, l.size, r)); }},
    {"widened right where a gap stays (the program's)",
     [](const Line& l, qreal r, bool b, qreal) { return fromRegularBitmaps(l, r, b, LabelWidget::emboldenedBitmaps); }},
    {"widened right where a gap stays, diagonals too",
     [](const Line& l, qreal r, bool b, qreal) { return fromRegularBitmaps(l, r, b, smallbold::widenKeepingGaps); }},
    {"widened right, else left, where a gap stays",
     [](const Line& l, qreal r, bool b, qreal) { return fromRegularBitmaps(l, r, b, smallbold::widenRightOrLeft); }},
    {"outlines, pen 1/48 em",
     [](const Line& l, qreal r, bool, qreal px) { return std::optional(drawWidened(l.regular, l.size, r, px / 48)); }},
    {"outlines, pen 1/32 em",
     [](const Line& l, qreal r, bool, qreal px) { return std::optional(drawWidened(l.regular, l.size, r, px / 32)); }},
    {"outlines, pen 1/24 em",
     [](const Line& l, qreal r, bool, qreal px) { return std::optional(drawWidened(l.regular, l.size, r, px / 24)); }},
    {"outlines, pen 1/16 em",
     [](const Line& l, qreal r, bool, qreal px) { return std::optional(drawWidened(l.regular, l.size, r, px / 16)); }},
    {"outlines, pen 1/12 em",
     [](const Line& l, qreal r, bool, qreal px) { return std::optional(drawWidened(l.regular, l.size, r, px / 12)); }},
};

struct Size {
    double points;
    qreal ratio;  // the device pixel ratio: 96 dpi scaled to 96 x ratio
};

const Size kSizes[] = {
    {9.75, 1}, {11.25, 1}, {12, 1}, {9.75, 1.25}, {11.25, 1.25}, {9.75, 1.5},
    {12, 1.25}, {15.75, 1}, {15.75, 1.5}, {15.75, 2}, {20.25, 1}, {20.25, 2}, {39.75, 1}, {39.75, 2},
};

}  // namespace

int compareBold(const QString& directory)
{
    QDir().mkpath(directory);
    const Form* page = programCatalogue().form("form108");
    QString forecast;
    for (const Label& label : page->labels)
        if (label.name == "Label2")
            forecast = toQString(label.caption);
    const QString sample = forecast.left(46);
    const QString dense = QStringLiteral("書畫量");
    const QString latin = QStringLiteral("Vellimor");

    std::printf("| size | device px | way | bold / regular ink, CJK | Latin | touching pairs of 45 | strokes 書 畫 量 |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    // The way the label painter takes at each size (labelwidget.cpp).
    const auto programs = [](bool bitmaps, qreal pixels, qreal ratio) {
        if (bitmaps)
            return "widened right where a gap stays (the program's)";
        if (pixels < 20)
            return "outlines, pen 1/48 em";
        if (ratio == 1 && pixels < 64)
            return "toolkit's bold (before)";
        return "outlines, pen 1/24 em";
    };
    for (const Size& size : kSizes) {
        const qreal pixels = size.points * 96 / 72 * size.ratio;
        const bool bitmaps = size.ratio == 1 && hasBitmapStrike(toQFont(mingBold(size.points)), int(std::lround(pixels)));
        QFont bold = toQFont(mingBold(size.points));
        Font regularFont = mingBold(size.points);
        regularFont.weight = 400;
        QFont regular = toQFont(regularFont);
        bold = drawnFont(bold, size.ratio, 96);
        regular = drawnFont(regular, size.ratio, 96);
        const Line line = layOutLine(sample, bold, regular);
        const Line latinLine = layOutLine(latin, bold, regular);
        const double regularInk = totalInk(drawRuns(line.regular, line.size, size.ratio));
        const double regularLatin = totalInk(drawRuns(latinLine.regular, latinLine.size, size.ratio));
        std::vector<std::pair<QString, QImage>> crops;
        for (const Way& way : kWays) {
            const std::optional<Coverage> drawn = way.draw(line, size.ratio, bitmaps, pixels);
            if (!drawn)
                continue;
            const std::optional<Coverage> latinDrawn = way.draw(latinLine, size.ratio, bitmaps, pixels);
            QString strokes;
            for (int i = 0; i < dense.size(); ++i) {
                const Line one = layOutLine(dense.mid(i, 1), bold, regular);
                strokes += QString::number(horizontalStrokes(*way.draw(one, size.ratio, bitmaps, pixels))) + u' ';
            }
            const bool chosen = std::string_view(way.name) == programs(bitmaps, pixels, size.ratio);
            std::printf("| %.2f pt %s | %.2f | %s%s%s | %.2f | %.2f | %d | %s|\n", size.points,
                        size.ratio == 1 ? "" : qPrintable(QStringLiteral("x%1").arg(size.ratio)), pixels,
                        chosen ? "**" : "", way.name, chosen ? "** (chosen)" : "",
                        totalInk(*drawn) / regularInk, totalInk(*latinDrawn) / regularLatin,
                        touchingPairs(line, *drawn, size.ratio), qPrintable(strokes));
            const QImage picture = pictureOf(*drawn);
            const int cropWidth = std::min(picture.width(), int(std::lround(16 * pixels)));
            crops.push_back({QString::fromUtf8(way.name), picture.copy(0, 0, cropWidth, picture.height())});
        }
        // Three times enlarged, one way under the other.
        int width = 0, height = 0;
        for (const auto& [name, picture] : crops) {
            width = std::max(width, picture.width() * 3);
            height += picture.height() * 3 + 20;
        }
        QImage sheet(width + 8, height + 8, QImage::Format_RGB32);
        sheet.fill(QColor(200, 200, 200));
        QPainter painter(&sheet);
        QFont caption = QGuiApplication::font();
        caption.setPixelSize(12);
        caption.setStyleStrategy(QFont::PreferDefault);
        painter.setFont(caption);
        int y = 4;
        for (const auto& [name, picture] : crops) {
            painter.drawText(QRect(4, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter, name);
            y += 18;
            painter.drawImage(4, y, picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            y += picture.height() * 3 + 2;
        }
        painter.end();
        const QString path = QDir(directory).filePath(
            QStringLiteral("bold-%1px.png").arg(QString::number(pixels, 'f', 2).remove(QStringLiteral(".00"))));
        if (!sheet.save(path))
            std::fprintf(stderr, "vellimor-smalltype: cannot write %s\n", qPrintable(path));
    }
    return 0;
}

namespace smallbold {
namespace {

bool inkAt(const QImage& ink, int x, int y)
{
    return x >= 0 && y >= 0 && x < ink.width() && y < ink.height() && ink.constScanLine(y)[x] >= 128;
}

// Whether making (x, y) ink keeps every gap that `ink` has around it.
bool keepsGaps(const QImage& ink, int x, int y, int away, bool diagonals)
{
    if (inkAt(ink, x, y) || inkAt(ink, x + away, y))
        return false;
    if (!diagonals)
        return true;
    return !inkAt(ink, x + away, y - 1) && !inkAt(ink, x + away, y + 1)
        && !(inkAt(ink, x, y - 1) && inkAt(ink, x, y + 1));
}

QImage widen(const QImage& ink, bool diagonals, bool leftToo)
{
    QImage out = ink.copy();
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (!inkAt(ink, x, y) || inkAt(ink, x - 1, y))
                continue;
            int end = x;
            while (inkAt(ink, end + 1, y))
                ++end;
            if (keepsGaps(ink, end + 1, y, 1, diagonals))
                out.scanLine(y)[end + 1] = 255;
            else if (leftToo && x > 0 && keepsGaps(ink, x - 1, y, -1, diagonals))
                out.scanLine(y)[x - 1] = 255;
            x = end;
        }
    }
    return out;
}

}  // namespace

QImage widenKeepingGaps(const QImage& ink)
{
    return widen(ink, true, false);
}

QImage widenRightOrLeft(const QImage& ink)
{
    return widen(ink, true, true);
}

}  // namespace smallbold
