// SPDX-License-Identifier: MIT
// The twelve animal pictures: the bitmap files as the program carries them
// (form of the file, what the pixels hold) and how an animal page shows its
// picture on screen.
#include "support/program.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

using namespace vellimor;
using namespace vellimor::test;

namespace {

enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

struct AnimalPicture {
    const char* page;
    const char* file;
    Corner branchCorner;  // where the earthly-branch character is drawn
};

constexpr std::array<AnimalPicture, 12> kPictures{{
    {"form77", "rat", Corner::LowerRight},
    {"form78", "ox", Corner::LowerRight},
    {"form79", "tiger", Corner::UpperLeft},
    {"form80", "rabbit", Corner::LowerRight},
    {"form81", "dragon", Corner::UpperLeft},
    {"form82", "snake", Corner::LowerRight},
    {"form83", "horse", Corner::UpperRight},
    {"form84", "goat", Corner::LowerRight},
    {"form85", "monkey", Corner::LowerLeft},
    {"form86", "rooster", Corner::LowerLeft},
    {"form87", "dog", Corner::UpperLeft},
    {"form88", "pig", Corner::LowerRight},
}};

// How a failing case names its picture.
void PrintTo(const AnimalPicture& picture, std::ostream* out)
{
    *out << picture.page << " (" << picture.file << ".bmp)";
}

constexpr int kWidth = 100;
constexpr int kHeight = 120;
constexpr int kRowBytes = kWidth * 3;
constexpr int kPixelOffset = 14 + 40;
constexpr qint64 kFileSize = kPixelOffset + kRowBytes * kHeight;  // 36054

const QColor kLightOrange(255, 192, 128);  // the pages' back colour &H0080C0FF&

QString resourcePath(const AnimalPicture& picture)
{
    return QStringLiteral(":/assets/animals/%1.bmp").arg(QLatin1String(picture.file));
}

QByteArray fileBytes(const AnimalPicture& picture)
{
    QFile file(resourcePath(picture));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::uint32_t le32(const QByteArray& data, int at)
{
    return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1])) << 8
        | std::uint32_t(std::uint8_t(data[at + 2])) << 16 | std::uint32_t(std::uint8_t(data[at + 3])) << 24;
}

std::uint16_t le16(const QByteArray& data, int at)
{
    return std::uint16_t(std::uint8_t(data[at]) | std::uint8_t(data[at + 1]) << 8);
}

// The pixel at (x, y), y counted from the top, read straight from the file:
// rows are stored bottom row first, each pixel as blue, green, red.
QColor filePixel(const QByteArray& data, int x, int y)
{
    const int at = kPixelOffset + (kHeight - 1 - y) * kRowBytes + x * 3;
    return QColor(std::uint8_t(data[at + 2]), std::uint8_t(data[at + 1]), std::uint8_t(data[at]));
}

// The red of the branch character, not the softer reds of robes and ribbons
// nor its own edges blended into the parchment.
bool strongRed(const QColor& c)
{
    return c.red() >= 170 && c.green() <= 45 && c.blue() <= 45;
}

struct RedCluster {
    int count = 0;
    int top = kHeight, bottom = -1, left = kWidth, right = -1;
    int height() const { return count ? bottom - top + 1 : 0; }
    int width() const { return count ? right - left + 1 : 0; }
};

// Strongly red pixels in a 32 x 32 square at one corner of the picture.
RedCluster redInCorner(const QByteArray& data, Corner corner)
{
    constexpr int kSide = 32;
    const bool right = corner == Corner::UpperRight || corner == Corner::LowerRight;
    const bool lower = corner == Corner::LowerLeft || corner == Corner::LowerRight;
    const int x0 = right ? kWidth - kSide : 0;
    const int y0 = lower ? kHeight - kSide : 0;
    RedCluster cluster;
    for (int y = y0; y < y0 + kSide; ++y) {
        for (int x = x0; x < x0 + kSide; ++x) {
            if (!strongRed(filePixel(data, x, y)))
                continue;
            ++cluster.count;
            cluster.top = std::min(cluster.top, y);
            cluster.bottom = std::max(cluster.bottom, y);
            cluster.left = std::min(cluster.left, x);
            cluster.right = std::max(cluster.right, x);
        }
    }
    return cluster;
}

const char* cornerName(Corner corner)
{
    switch (corner) {
    case Corner::UpperLeft: return "upper left";
    case Corner::UpperRight: return "upper right";
    case Corner::LowerLeft: return "lower left";
    case Corner::LowerRight: return "lower right";
    }
    return "?";
}

class AnimalPictureFile : public ::testing::TestWithParam<AnimalPicture> {};

std::string pictureName(const ::testing::TestParamInfo<AnimalPicture>& info)
{
    return info.param.file;
}

}  // namespace

TEST_P(AnimalPictureFile, IsAnUncompressed24BitBitmapOf100By120Pixels)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize) << "missing or wrong size: " << resourcePath(GetParam()).toStdString();
    // File header.
    EXPECT_EQ(data.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(data, 2), std::uint32_t(kFileSize));
    EXPECT_EQ(le32(data, 6), 0u);  // both reserved words
    EXPECT_EQ(le32(data, 10), std::uint32_t(kPixelOffset));
    // Information header.
    EXPECT_EQ(le32(data, 14), 40u);
    EXPECT_EQ(std::int32_t(le32(data, 18)), kWidth);
    EXPECT_EQ(std::int32_t(le32(data, 22)), kHeight);  // positive: bottom row first
    EXPECT_EQ(le16(data, 26), 1);                      // planes
    EXPECT_EQ(le16(data, 28), 24);                     // bits per pixel
    EXPECT_EQ(le32(data, 30), 0u);                     // no compression
    EXPECT_EQ(le32(data, 34), std::uint32_t(kRowBytes * kHeight));
    EXPECT_EQ(le32(data, 38), 0u);  // pixels per metre, across
    EXPECT_EQ(le32(data, 42), 0u);  // and down
    EXPECT_EQ(le32(data, 46), 0u);  // no colour table
    EXPECT_EQ(le32(data, 50), 0u);

    // The toolkit reads it as the same 100 x 120 pixels, top row at the top.
    QImage image;
    ASSERT_TRUE(image.loadFromData(data, "BMP"));
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    for (const auto& [x, y] : std::array<std::pair<int, int>, 5>{{{0, 0}, {99, 0}, {50, 60}, {0, 119}, {99, 119}}})
        EXPECT_EQ(QColor(image.pixel(x, y)), filePixel(data, x, y)) << "at " << x << "," << y;
}

TEST_P(AnimalPictureFile, HoldsItsRedBranchCharacterAboutTwentyPixelsHighInItsCorner)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize);
    const Corner named = GetParam().branchCorner;
    const RedCluster cluster = redInCorner(data, named);
    EXPECT_GE(cluster.count, 40) << "too little strong red in the " << cornerName(named) << " corner";
    EXPECT_GE(cluster.height(), 15) << cornerName(named);
    EXPECT_LE(cluster.height(), 26) << cornerName(named);
    EXPECT_GE(cluster.width(), 12) << cornerName(named);
    for (Corner other : {Corner::UpperLeft, Corner::UpperRight, Corner::LowerLeft, Corner::LowerRight}) {
        if (other != named) {
            EXPECT_LT(redInCorner(data, other).count, cluster.count / 4)
                << "the " << cornerName(other) << " corner looks like the character's";
        }
    }
}

TEST_P(AnimalPictureFile, LiesOnParchmentDarkeningToABrownRim)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize);
    // The outermost ring of pixels is the brown rim: darker than the cream
    // and with more red than blue.
    int rim = 0;
    int ring = 0;
    for (int x = 0; x < kWidth; ++x) {
        for (int y : {0, kHeight - 1}) {
            const QColor c = filePixel(data, x, y);
            ++ring;
            rim += (c.lightness() < 170 && c.red() > c.blue() + 40) ? 1 : 0;
        }
    }
    EXPECT_GE(rim * 10, ring * 7) << "edge pixels that are brown: " << rim << " of " << ring;
}

TEST_P(AnimalPictureFile, NoFigureTouchesTheFrame)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize);
    // The figures are outlined in a dark brown-black ink; the parchment's
    // rim, though brown, is far lighter. No ink lies in the outer three
    // rows and columns: every figure ends clear of the picture's edge.
    const QColor ink(42, 26, 18);
    int touching = 0;
    QString first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (std::min({x, y, kWidth - 1 - x, kHeight - 1 - y}) > 2 || !near(filePixel(data, x, y), ink, 60))
                continue;
            if (touching++ == 0)
                first = QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    EXPECT_EQ(touching, 0) << "ink at the edge, first at " << first.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalPictureFile, ::testing::ValuesIn(kPictures), pictureName);

TEST(AnimalPictures, AllTwelveDifferFromOneAnother)
{
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        const QByteArray a = fileBytes(kPictures[i]);
        ASSERT_EQ(a.size(), kFileSize) << kPictures[i].file;
        for (std::size_t j = i + 1; j < kPictures.size(); ++j) {
            const QByteArray b = fileBytes(kPictures[j]);
            ASSERT_EQ(b.size(), kFileSize) << kPictures[j].file;
            // Not a copy with a few pixels touched: a clear part of the
            // picture differs.
            int different = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    different += near(filePixel(a, x, y), filePixel(b, x, y), 24) ? 0 : 1;
            }
            EXPECT_GT(different, kWidth * kHeight / 5) << kPictures[i].file << " and " << kPictures[j].file;
        }
    }
}

namespace {

class AnimalPage : public ::testing::TestWithParam<AnimalPicture> {
protected:
    // Shows the page as the only form on screen, the home menu hidden.
    FormWindow* showPage(Program& program)
    {
        FormWindow* home = program.visible();
        if (!home)
            return nullptr;
        program.table().hide(*home);
        program.table().show(GetParam().page);
        settle();
        return program.visible();
    }
};

std::string pageName(const ::testing::TestParamInfo<AnimalPicture>& info)
{
    return info.param.page;
}

// True when the grab shows the file's picture, pixel for pixel, with its
// top-left corner at the client area's top-left corner.
::testing::AssertionResult showsPictureAtTopLeft(const QImage& grab, const QByteArray& data)
{
    if (grab.width() < kWidth || grab.height() < kHeight)
        return ::testing::AssertionFailure() << "client area " << grab.width() << "x" << grab.height();
    int wrong = 0;
    QString first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QColor shown(grab.pixel(x, y));
            const QColor drawn = filePixel(data, x, y);
            if (!near(shown, drawn, 2)) {
                if (wrong++ == 0)
                    first = QStringLiteral("first at %1,%2: shown %3, drawn %4")
                                .arg(x).arg(y).arg(shown.name(), drawn.name());
            }
        }
    }
    if (wrong)
        return ::testing::AssertionFailure() << wrong << " pixels differ; " << first.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_P(AnimalPage, ShowsItsPictureUnscaledAtTheTopLeftWithTheBackColourBesideIt)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize);

    Program program;
    FormWindow* page = showPage(program);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->objectName(), GetParam().page);
    const QImage grab = grabClient(page);
    ASSERT_EQ(grab.size(), QSize(312, 201));
    EXPECT_TRUE(showsPictureAtTopLeft(grab, data));
    // The 60-twip strip between the picture and the career and love text.
    for (int x = 100; x < 104; ++x) {
        for (int y : {0, 30, 60, 90, 119})
            EXPECT_TRUE(near(QColor(grab.pixel(x, y)), kLightOrange)) << "strip at " << x << "," << y;
    }
}

TEST_P(AnimalPage, EnlargedKeepsOnePictureAtTheTopLeftAndFillsTheNewAreaWithTheBackColour)
{
    const QByteArray data = fileBytes(GetParam());
    ASSERT_EQ(data.size(), kFileSize);

    Program program;
    FormWindow* page = showPage(program);
    ASSERT_NE(page, nullptr);
    page->resize(640, 480);
    settle();
    const QImage grab = grabClient(page);
    ASSERT_EQ(grab.size(), QSize(640, 480));
    EXPECT_TRUE(showsPictureAtTopLeft(grab, data)) << "after enlarging";
    // The new area, right of the old client width and below the old height,
    // is the light orange back colour throughout: no second picture, no
    // stretched one.
    int notOrange = 0;
    for (int y = 0; y < grab.height(); y += 3) {
        for (int x = 0; x < grab.width(); x += 3) {
            if (x < 324 && y < 204)
                continue;
            notOrange += near(QColor(grab.pixel(x, y)), kLightOrange) ? 0 : 1;
        }
    }
    EXPECT_EQ(notOrange, 0);
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalPage, ::testing::ValuesIn(kPictures), pageName);
