// SPDX-License-Identifier: MIT
// The icon every form's window carries: each of the five images installed
// into the icon theme, pixel for pixel, at scale 1 and at scale 2, where
// the window system is handed each image at its own pixel size (a window
// manager at 2x picks the 32 from them; the hand-drawn 16 is still there).
#include "support/program.h"

#include <QIcon>

#include <gtest/gtest.h>

#include <string>

using namespace vellimor;
using namespace vellimor::test;

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

TEST(WindowIcon, EveryFormWindowCarriesTheFiveInstalledSizes)
{
    Program program;
    for (const char* form : {"Form00", "Form0", "form77"}) {
        FormWindow* window = program.table().findOrBuild(form);
        ASSERT_NE(window, nullptr);
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        QList<QSize> expected;
        for (const int size : kSizes)
            expected.append(QSize(size, size));
        EXPECT_EQ(sizes, expected) << form;
    }
}

struct IconImage {
    int size;
    qreal scale;
};

class WindowIconImage : public ::testing::TestWithParam<IconImage> {};

TEST_P(WindowIconImage, IsTheInstalledImagePixelForPixel)
{
    const IconImage& c = GetParam();
    Program program;
    const QIcon icon = program.visible()->windowIcon();
    const QImage shown = icon.pixmap(QSize(c.size, c.size), c.scale).toImage().convertToFormat(QImage::Format_ARGB32);
    const QString path = QStringLiteral(VELLIMOR_ASSETS "/vellimor-%1.png").arg(c.size);
    const QImage installed = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull()) << path.toStdString();
    ASSERT_EQ(shown.size(), installed.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Wholly transparent pixels are the same whatever colour they hold.
            const QRgb a = shown.pixel(x, y);
            const QRgb b = installed.pixel(x, y);
            differing += (a != b && (qAlpha(a) != 0 || qAlpha(b) != 0)) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowIconImage,
                         ::testing::Values(IconImage{16, 1}, IconImage{32, 1}, IconImage{48, 1}, IconImage{64, 1},
                                           IconImage{128, 1}, IconImage{16, 2}, IconImage{32, 2}, IconImage{48, 2},
                                           IconImage{64, 2}, IconImage{128, 2}),
                         [](const ::testing::TestParamInfo<IconImage>& info) {
                             return std::to_string(info.param.size) + "AtScale" + std::to_string(int(info.param.scale));
                         });

}  // namespace
