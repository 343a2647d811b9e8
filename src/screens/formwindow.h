// SPDX-License-Identifier: MIT
// The one builder: FormWindow turns any Form description into a top-level
// window in the standard frame. It paints the back colour and the picture;
// its children are the described labels (LabelWidget) and, above them, the
// buttons (FormButton) in tab order. It knows nothing of routes: the form
// table connects the buttons it finds here to their routes, and hears of
// closes and of the window manager's frame through signals.
#pragma once

#include "model.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QAccessibleInterface;

namespace vellimor {

class FormButton;
class LabelWidget;

class FormWindow : public QWidget {
    Q_OBJECT

public:
    // When the controls are built: with the window, or only when
    // buildControls() is called (the form table calls it on the form's
    // first show once it has asked for the window to be shown, or before
    // while it waits for the window manager to tell the frame).
    enum class Controls { WithTheWindow, Later };

    // Builds the window, hidden, for the given logical dots per inch: its
    // client size, title, window role and font, and its controls unless
    // they come later. It is placed when it is first shown
    // (placeForFirstShow).
    FormWindow(const Form& form, double dpi, Controls controls = Controls::WithTheWindow);
    ~FormWindow() override;

    const Form& description() const { return m_form; }
    double dpi() const { return m_dpi; }

    // The client area's size when first shown, in pixels.
    QSize clientSize() const { return m_clientSize; }

    // Buttons in tab order, and look-up by control name (nullptr if none).
    const std::vector<FormButton*>& buttons() const { return m_buttons; }
    FormButton* button(std::string_view name) const;
    // Labels in stacking order, bottom first.
    const std::vector<LabelWidget*>& labels() const { return m_labels; }
    LabelWidget* label(std::string_view name, std::optional<int> index = std::nullopt) const;

    // Builds the described labels and buttons and loads the picture, once.
    // Returns whether it built them now.
    bool buildControls();

    // Places and sizes the window as its first show wants it: centred on the
    // screen with its frame as far as it is known (`frame`: the frame
    // expected, none while no window manager has told it), or with its
    // client area at the stored place. A centred window is centred once more
    // when the window manager has framed it, if it is not where its real
    // frame wants it.
    void placeForFirstShow(const QMargins& frame);
    // Whether a first show centres the window.
    bool centredOnFirstShow() const { return m_form.startUpPosition == StartUpPosition::CentreScreen; }
    // On a first show the focus goes to the button with the lowest tab index.
    void focusFirstButton();

    // What a screen reader is told of a form: a window named by its caption,
    // holding its picture, if any, as an image named by the caption too, and
    // then its labels and buttons. Installed as an accessibility factory at
    // start-up.
    static QAccessibleInterface* accessibleInterface(const QString& className, QObject* object);
    // Where the picture is painted in the client area (empty if the form has
    // none, or its controls are not built yet).
    QRect pictureRect() const;

    // Lets go of the window underneath, its backing store and the labels'
    // caches while the form is hidden, so that a hidden form holds no
    // screen memory; it does nothing for a form on screen or one that has
    // no window. The form itself stays as it is: its next show makes a new
    // window in the same place, of the same size, in the same window state,
    // with the focus on the same button. The window goes at once, so this
    // is never called from within an event of that window: the form table
    // calls it for hidden forms only, when a press on the form on screen is
    // about to run its route, or from the desktop's event filter before the
    // toolkit handles the event.
    void releaseWindow();

    // Prepares what the first paint after a show needs (each label's lines,
    // and the pictures of the largest text), so that the paint itself is
    // quick. Called once the window has been asked for.
    void prepareContents();

signals:
    // The window was closed by its close box (or anything that asks a
    // window to close).
    void closed(vellimor::FormWindow* window);
    // The window manager has framed the window and told the frame's size.
    void frameKnown(const QMargins& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the client area goes for the window to be centred with `frame`.
    QPoint placeOnScreen(const QMargins& frame) const;
    void placeClientAt(const QPoint& topLeft);
    void adoptRealFrame();

    const Form& m_form;
    double m_dpi;
    QSize m_clientSize;
    QImage m_picture;
    std::vector<LabelWidget*> m_labels;
    std::vector<FormButton*> m_buttons;
    bool m_controlsBuilt = false;
    // A centred window is placed with the frame expected until the window
    // manager has framed it; then it is centred once more with the real
    // frame, if that moves it.
    bool m_centreWithRealFrame = false;
    // The button that had the focus when the form was last hidden: it has
    // it again when the form is shown again, also if the window underneath
    // was made anew meanwhile.
    QPointer<QWidget> m_focusWhenHidden;
    // Where the program last put the client area.
    QPoint m_placedAt;
};

}  // namespace vellimor
