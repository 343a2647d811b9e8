// A described Label: an opaque box painted in its back colour with its
// caption cut into lines at line breaks, wrapped at the box's width, left or
// centred, and clipped at the box's bottom. It takes no focus and lets every
// mouse event through to the form behind it.
#pragma once

#include "model.h"

#include <QPixmap>
#include <QWidget>

namespace vellimor {

class LabelWidget : public QWidget {
public:
    LabelWidget(const Label& label, QWidget* parent);

    const Label& description() const { return m_label; }
    QString caption() const { return m_caption; }

    // Paints a caption into a box as a label does: lines at every CR LF,
    // lone CR or lone LF, wrapped at the box's width at a space or between
    // two CJK characters, the first at the top edge, drawn with the
    // painter's pen and font. Nothing is drawn outside the box.
    static void paintCaption(QPainter& painter, const QRect& box, const QString& caption, bool centred);

    // The caption cut at its hard line breaks.
    static QStringList hardLines(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBox(QPainter& painter) const;

    const Label& m_label;
    QString m_caption;
    // The toolkit keeps no glyph cache for very large text and fills every
    // glyph from its outline on each paint; a label in such a font keeps a
    // picture of its box instead, made again when its size, palette or
    // pixel ratio changes.
    QPixmap m_picture;
    qint64 m_picturePalette = 0;
};

}  // namespace vellimor
