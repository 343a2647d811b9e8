// SPDX-License-Identifier: MIT
#include "programicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <vector>

// The icon's pixels are compiled in as a resource of their own, stored
// uncompressed; its registration has to be named outside any namespace.
static void initIconResource()
{
    Q_INIT_RESOURCE(vellimor_icon);
}

namespace vellimor {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

// The five images as they are. The window system takes each image of a
// window's icon at its own pixel size (on X11 every one goes into
// _NET_WM_ICON, and the window manager picks the one it shows), so an image
// of the size asked for is given as it is at any scale factor: at scale 2
// the 16-pixel image is still the hand-drawn 16, not the 32 under its name.
// A size the icon lacks is made from the nearest larger image.
class ProgramIconEngine : public QIconEngine {
public:
    explicit ProgramIconEngine(std::vector<QPixmap> pixmaps) : m_pixmaps(std::move(pixmaps)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (const QPixmap* exact = ofSize(size))
            return *exact;
        const QPixmap* larger = nullptr;
        for (const QPixmap& pixmap : m_pixmaps) {
            if (pixmap.width() >= size.width() && pixmap.height() >= size.height()) {
                larger = &pixmap;
                break;
            }
        }
        const QPixmap& source = larger ? *larger : m_pixmaps.back();
        return source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const QPixmap& pixmap : m_pixmaps)
            sizes.append(pixmap.size());
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(m_pixmaps); }
    QString key() const override { return QStringLiteral("VellimorProgramIcon"); }

    void virtual_hook(int id, void* data) override
    {
        // Asked for at a scale: an image of the size asked for before
        // scaling is given unscaled (see above).
        if (id == QIconEngine::ScaledPixmapHook) {
            auto* argument = static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            if (argument->scale > 0) {
                if (const QPixmap* own = ofSize((QSizeF(argument->size) / argument->scale).toSize())) {
                    argument->pixmap = *own;
                    return;
                }
            }
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    const QPixmap* ofSize(const QSize& size) const
    {
        for (const QPixmap& pixmap : m_pixmaps) {
            if (pixmap.size() == size)
                return &pixmap;
        }
        return nullptr;
    }

    std::vector<QPixmap> m_pixmaps;
};

}  // namespace

QIcon programIcon()
{
    initIconResource();
    // The five images one after another, each row by row, a pixel as a
    // little-endian 0xAARRGGBB word (tools/make_icon.py): no
    // decoder is needed, and where the words lie as the machine reads them
    // not even a copy.
    const QResource resource(QStringLiteral(":/assets/vellimor-icon.argb"));
    const uchar* data = resource.data();
    qint64 left = resource.size();
    std::vector<QPixmap> pixmaps;
    for (const int size : kSizes) {
        const qint64 bytes = qint64(size) * size * 4;
        if (!data || resource.compressionAlgorithm() != QResource::NoCompression || left < bytes)
            break;
        QImage image;
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && reinterpret_cast<quintptr>(data) % alignof(quint32) == 0) {
            // Read in place: the resource lives as long as the program.
            image = QImage(data, size, size, size * 4, QImage::Format_ARGB32);
        } else {
            image = QImage(size, size, QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < size; ++x)
                    line[x] = qFromLittleEndian<quint32>(data + (qint64(y) * size + x) * 4);
            }
        }
        // Kept in the format the window system wants the icon in
        // (_NET_WM_ICON is plain ARGB), so that every new window takes the
        // images as they are, without a conversion of each.
        pixmaps.push_back(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
        data += bytes;
        left -= bytes;
    }
    if (pixmaps.size() != std::size(kSizes))
        return {};
    return QIcon(new ProgramIconEngine(std::move(pixmaps)));
}

}  // namespace vellimor
