// SPDX-License-Identifier: MIT
// A described Label: an opaque box painted in its back colour with its
// caption cut into lines at line breaks, wrapped at the box's width, left or
// centred, and clipped at the box's bottom. It takes no focus and lets every
// mouse event through to the form behind it.
//
// Caption, font and box never change while the program runs, so the label
// lays its caption out once and keeps the lines; it lays them out again
// only when its font, size or device pixel ratio changes.
#pragma once

#include "model.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class QAccessibleInterface;

namespace vellimor {

class LabelWidget : public QWidget {
    Q_OBJECT

public:
    LabelWidget(const Label& label, QWidget* parent);
    ~LabelWidget() override;

    const Label& description() const { return m_label; }
    QString caption() const { return m_caption; }

    // The caption cut at its hard line breaks: CR LF, lone CR or lone LF.
    static QStringList hardLines(const QString& caption);

    // What a screen reader is told of a label: static text with its
    // caption, its line breaks as "\n"; a rating (a row of dots) by its
    // title, the label above it, and how many of its dots are filled.
    // Installed as an accessibility factory at start-up.
    static QAccessibleInterface* accessibleInterface(const QString& className, QObject* object);

    // Lays the caption out, and paints the cache of a label that keeps
    // one, now rather than at the first paint. The form table calls it
    // right after it has asked for a form's window to be shown, so that the
    // work is done while the window manager frames the window, not after.
    void prepare();
    // Lets go of the cache while the form is hidden; prepare() paints it
    // again.
    void releaseCache() { m_cache = QPixmap(); }

    // Small bold made from the regular weight's bitmaps, `ink` an alpha
    // mask of them (ink where alpha is at least 128): every run of ink
    // grows one pixel to the right where the pixel beyond it on the same row
    // is clear, so that no gap between two strokes or two characters
    // closes.
    static QImage emboldenedBitmaps(const QImage& ink);

    // How the bold a font asks for is made, where the face has none of its
    // own: by the toolkit, or here from the regular weight.
    struct Bold {
        enum Way {
            Toolkit,
            FromBitmaps,   // the regular bitmaps widened where gaps stay
            FromOutlines,  // the regular outlines filled and widened by `pen`
        } way = Toolkit;
        qreal pen = 0;  // in the text's own pixels
    };
    // The bold of text in `drawn` (a font as drawnFont gives it) on a device
    // of this pixel ratio and logical resolution.
    static Bold boldFor(const QFont& drawn, qreal ratio, qreal logicalDpi);
    // The font a text in `drawn` is laid out in: the regular weight where
    // its bold is made here (the made-up bold keeps the regular advances),
    // else `drawn` itself.
    static QFont layoutFont(const QFont& drawn, Bold bold);
    // Small bold made from the regular weight's bitmaps for a laid-out text
    // at `origin` in `colour`, as drawText draws it on a device of size
    // `box`: the picture, to be drawn at `topLeft`; null where nothing of
    // the text falls in the box.
    static QImage boldFromBitmaps(const QTextLayout& layout, const QPointF& origin, const QColor& colour,
                                  const QFont& drawn, const QSize& box, QPoint* topLeft);
    // Draws a laid-out text at `origin` in `colour`, its bold made as
    // `bold` says. Text made from bitmaps is drawn unscaled, clipped to the
    // painter's device.
    static void drawText(QPainter& painter, const QTextLayout& layout, const QPointF& origin, const QColor& colour,
                         const QFont& drawn, Bold bold);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The caption's lines, laid out for the box: one text layout per hard
    // line, each at its top within the box. Lines that would start below the
    // box are not laid out.
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        qreal top = 0;
    };

    void layOut();
    void ensureLaidOut();
    void paintBox(QPainter& painter);
    void ensureCache();

    const Label& m_label;
    QString m_caption;
    std::vector<Paragraph> m_paragraphs;
    QFont m_drawnFont;
    bool m_laidOut = false;
    qreal m_laidOutRatio = 0;
    // Decided with the layout, from the font and the pixel ratio: how the
    // bold is made, and whether the label keeps its box painted in a cache.
    Bold m_bold;
    bool m_keepsCache = false;
    // The toolkit keeps no glyph cache for very large text and fills every
    // glyph from its outline on each paint; a label in such a font keeps its
    // box painted in a pixmap instead, painted again when its size, palette
    // or pixel ratio changes.
    QPixmap m_cache;
    qint64 m_cachePalette = 0;
};

}  // namespace vellimor
