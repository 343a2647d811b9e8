// A described CommandButton: the toolkit's push button with the caption
// shown exactly (no access keys), Enter pressing it like Space, and in
// graphical style its face painted in its own back colour.
#pragma once

#include "model.h"

#include <QPushButton>

namespace vellimor {

class FormButton : public QPushButton {
public:
    FormButton(const CommandButton& button, QWidget* parent);

    const CommandButton& description() const { return m_button; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const CommandButton& m_button;
};

}  // namespace vellimor
