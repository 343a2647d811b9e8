// SPDX-License-Identifier: MIT
// A described CommandButton: the toolkit's push button with the caption
// shown exactly (no access keys), Enter pressing it like Space, and in
// graphical style its face painted in its own back colour. The focused
// button always shows the style's focus mark, from the moment its form is
// shown, not only after a Tab in that window. Where buttons overlap their
// neighbours, the focused one stands above them, so that its mark shows
// whole; without the focus it goes back to its place in the tab order.
// Input that reaches it while its form is hidden (queued before a route hid
// the form) is dropped.
#pragma once

#include "labelwidget.h"
#include "model.h"

#include <QImage>
#include <QPushButton>
#include <QTextLayout>

#include <memory>

namespace vellimor {

class FormButton : public QPushButton {
    Q_OBJECT

public:
    FormButton(const CommandButton& button, QWidget* parent);

    const CommandButton& description() const { return m_button; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void initStyleOption(QStyleOptionButton* option) const override;
    void changeEvent(QEvent* event) override;

private:
    // How the caption is drawn on the button's device, worked out at the
    // first paint and kept until the font, the pixel ratio or the
    // resolution changes: the font as drawn, the bold, and where the bold
    // is made here, the caption laid out once and its last picture.
    struct Caption {
        bool valid = false;
        qreal ratio = 0;
        int dpi = 0;
        QFont drawn;
        LabelWidget::Bold bold;
        std::unique_ptr<QTextLayout> layout;
        qreal width = 0;
        int height = 0;
        // The caption made from bitmaps, for the place and colour it was
        // last drawn at.
        QImage picture;
        QPoint pictureAt;
        QPoint pictureOrigin;
        QRgb pictureColour = 0;
        QSize pictureBox;
    };

    const Caption& caption();
    void drawCaption(QPainter& painter, const QStyleOptionButton& option);

    const CommandButton& m_button;
    Caption m_caption;
};

}  // namespace vellimor
