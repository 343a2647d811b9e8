// SPDX-License-Identifier: MIT
// The form table: at most one instance per form name, created from its
// description the first time a navigation step names it and kept until the
// program ends or the window is closed. When it builds a window it binds
// every button that has a Click route to that route, so a press runs its
// route directly; it runs the navigation steps (show, hide, end) the routes
// are made of. A form that a press has hidden gives up its window once
// several other forms have been hidden after it, and gets a new one when it
// is shown again.
#pragma once

#include "catalogue.h"

#include <QMargins>
#include <QObject>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace vellimor {

class FormWindow;
class X11Desktop;

class FormTable : public QObject {
    Q_OBJECT

public:
    explicit FormTable(const Catalogue& catalogue);
    ~FormTable() override;
    FormTable(const FormTable&) = delete;
    FormTable& operator=(const FormTable&) = delete;

    // The named form's instance, built first if it is absent. A name without
    // a description stops the program with the toolkit's error report.
    FormWindow* instance(std::string_view name);
    // The named form's instance if it exists, else nullptr.
    FormWindow* existing(std::string_view name) const;
    // Every instance that exists.
    std::vector<FormWindow*> instances() const;

    // Gets the named form ready for its first show before the rest of
    // start-up runs: its window is made and, on a desktop whose window
    // manager tells frames in advance, the frame it will get is asked for,
    // so that the answer can be there when the form is shown.
    void prepare(std::string_view name);

    // The navigation steps.
    void show(std::string_view name);
    void hide(FormWindow& form);
    void end();

    // Runs a route for a press of one of `form`'s buttons. A press on a form
    // that is not on screen does nothing.
    void run(FormWindow& form, const Route& route);

    bool hasEnded() const { return m_ended; }

private:
    // The named form's window, made (without its controls) if it is absent.
    FormWindow* windowOf(std::string_view name);
    // Builds the window's controls if it has none yet and binds its buttons
    // to their routes.
    void complete(FormWindow& window);
    void closed(FormWindow* form);
    // A window manager started or stopped: what it framed is no guide to
    // the next frame, and a form the program shows that is not on the
    // display (its map request went to a window manager that died) is
    // asked for again.
    void windowManagerChanged();

    const Catalogue& m_catalogue;
    double m_dpi;
    std::map<std::string_view, std::unique_ptr<FormWindow>, std::less<>> m_instances;
    // Every form has the same frame: the last one the window manager told
    // is the best guess for the next window shown.
    QMargins m_frameGuess;
    // Only where the toolkit runs on X11.
    std::unique_ptr<X11Desktop> m_desktop;
    bool m_ended = false;
    // How many of the forms hidden last keep their windows, backing stores
    // and labels' pictures while hidden; the others give them up. Each
    // costs about 300 KiB.
    static constexpr std::ptrdiff_t kFormsKeptWhole = 8;
    // The forms in the order they were last hidden, the latest first.
    std::vector<FormWindow*> m_hiddenLast;
};

}  // namespace vellimor
