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
    // caption. Installed as an accessibility factory at start-up.
    static QAccessibleInterface* accessibleInterface(const QString& className, QObject* object);

    // Lays the caption out, and makes the picture of a label that keeps
    // one, now rather than at the first paint. The form table calls it
    // right after it has asked for a form's window to be shown, so that the
    // work is done while the window manager frames the window, not after.
    void prepare();
    // Lets go of the picture while the form is hidden; prepare() makes it
    // again.
    void releasePicture() { m_picture = QPixmap(); }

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
    void ensurePicture();

    const Label& m_label;
    QString m_caption;
    std::vector<Paragraph> m_paragraphs;
    QFont m_drawnFont;
    bool m_laidOut = false;
    qreal m_laidOutRatio = 0;
    // Decided with the layout, from the font and the pixel ratio: whether
    // the toolkit fills this text from outlines, and whether the bold it
    // asks for has to be made here.
    bool m_drawnAsOutlines = false;
    bool m_embolden = false;
    // The toolkit keeps no glyph cache for very large text and fills every
    // glyph from its outline on each paint; a label in such a font keeps a
    // picture of its box instead, made again when its size, palette or
    // pixel ratio changes.
    QPixmap m_picture;
    qint64 m_picturePalette = 0;
};

}  // namespace vellimor
