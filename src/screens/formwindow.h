// The one builder: FormWindow turns any Form description into a top-level
// window in the standard frame. It paints the back colour and the picture;
// its children are the described labels (LabelWidget) and, above them, the
// buttons (FormButton) in tab order. It knows nothing of routes: presses
// and closes are handed to whoever set the callbacks (the form table).
#pragma once

#include "model.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <vector>

namespace vellimor {

class FormButton;
class LabelWidget;

class FormWindow : public QWidget {
public:
    // Builds the window, hidden, for the given logical dots per inch.
    FormWindow(const Form& form, double dpi);
    ~FormWindow() override;

    const Form& description() const { return m_form; }
    double dpi() const { return m_dpi; }

    // The client area's size when first shown, in pixels.
    QSize clientSize() const { return m_clientSize; }

    // Buttons in tab order, and look-up by control name (nullptr if none).
    const std::vector<FormButton*>& buttons() const { return m_buttons; }
    FormButton* button(std::string_view name) const;
    const std::vector<LabelWidget*>& labels() const { return m_labels; }
    LabelWidget* label(std::string_view name, std::optional<int> index = std::nullopt) const;

    // Places and sizes the window as its first show wants it: centred on the
    // screen with its frame, or with its client area at the stored place.
    // The focus goes to the button with the lowest tab index.
    void prepareFirstShow();
    bool hasBeenShown() const { return m_hasBeenShown; }

    std::function<void(FormWindow&, const CommandButton&)> onClick;
    std::function<void(FormWindow&)> onClose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void centreOnScreen(const QMargins& frame);
    void adoptRealFrame();

    const Form& m_form;
    double m_dpi;
    QSize m_clientSize;
    QImage m_picture;
    std::vector<LabelWidget*> m_labels;
    std::vector<FormButton*> m_buttons;
    bool m_hasBeenShown = false;
    // While the window manager has not yet told the frame's size, centring
    // uses a guess; once the real frame is known the window is centred
    // again, unless the user has moved it in the meantime.
    bool m_centreWithRealFrame = false;
    QMargins m_frameGuess;
};

}  // namespace vellimor
