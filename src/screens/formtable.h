// SPDX-License-Identifier: MIT
// The form table: at most one instance per form name, and the navigation
// steps (show, hide, end) that the Click routes are made of.
//
// From a description to its window: the catalogue holds every form's
// description (a constant table in its subsystem's folder); the first step
// that names a form has the table make its FormWindow from that description
// (formwindow.h, the one builder), and the table keeps it under the form's
// name until the program ends or the window is closed.
//
// From a press to its route: when the table builds a form's controls it
// connects each button that has a Click route (catalogue.h) to run(), which
// runs that route's steps (runRouteSteps, model.h); a button without one is
// left unconnected.
//
// Every form is at one stage of its life, and moveTo() is the one place that
// moves it from one to another:
//
//   Absent    no instance: before the first step that names the form, and
//             again once its window has been closed by its close box;
//   Bare      made, never shown: a hidden window, its controls built when it
//             is first shown (or when findOrBuild asks for them);
//   Shown     on screen, put there by a show step;
//   Hidden    hidden by a hide step (or the end), holding its native window;
//   Released  hidden, its native window, backing store and labels' caches
//             let go: once several other forms have been hidden after it
//             (letHiddenWindowsGo, before a press runs its route), or at
//             once when another client maps the hidden window; a show makes
//             new ones in the same place, size and state.
//
// A show goes through its steps in order (show()): look the form up or make
// it; on its first show, place it; ask for the window to be shown; build its
// controls and bind their routes; on its first show, focus its first button;
// prepare what the first paint draws; announce the window to screen readers.
// The window manager frames and maps the window while the later steps run.
#pragma once

#include "catalogue.h"

#include <QMargins>
#include <QObject>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

class QWindow;

namespace vellimor {

class FormWindow;
class X11Desktop;

class FormTable : public QObject {
    Q_OBJECT

public:
    enum class Stage { Absent, Bare, Shown, Hidden, Released };

    explicit FormTable(const Catalogue& catalogue);
    ~FormTable() override;
    FormTable(const FormTable&) = delete;
    FormTable& operator=(const FormTable&) = delete;

    // The named form's instance if it exists, else nullptr.
    FormWindow* find(std::string_view name) const;
    // The named form's instance with its controls built and bound to their
    // routes, made first if it is absent; it is not shown. A name without a
    // description stops the program with the toolkit's error report.
    FormWindow* findOrBuild(std::string_view name);
    // Every instance that exists.
    std::vector<FormWindow*> instances() const;
    // Where the named form is in its life.
    Stage stage(std::string_view name) const;

    // Gets the named form ready for its first show before the rest of
    // start-up runs: it is made bare and, on a desktop whose window manager
    // tells frames in advance, the frame it will get is asked for, so that
    // the answer can be there when the form is shown.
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
    struct Entry {
        std::unique_ptr<FormWindow> window;
        Stage stage = Stage::Bare;
    };

    // The named form's entry, made bare (a hidden window without controls)
    // if the form is absent.
    Entry& findOrMake(std::string_view name);
    Entry* entryOf(const FormWindow& form);
    // Moves a form to the next stage of its life, doing what that takes.
    void moveTo(Entry& entry, Stage next);
    // Builds the window's controls if it has none yet and binds its buttons
    // to their routes.
    void buildAndBind(FormWindow& form);
    // The frame to centre a form with on its first show.
    QMargins frameForFirstShow(FormWindow& form);
    // Before a route runs: the hidden forms that let their windows go now.
    void letHiddenWindowsGo(std::string_view target);
    void closed(FormWindow* form);
    // A window manager started or stopped: what it framed is no guide to
    // the next frame, and a form the program shows that is not on the
    // display (its map request went to a window manager that died) is
    // asked for again.
    void windowManagerChanged();
    // Something else (another client) mapped a hidden form's window: only
    // the navigation steps put a form on screen, so the window goes.
    void windowMapped(QWindow* window);

    const Catalogue& m_catalogue;
    double m_dpi;
    std::map<std::string_view, Entry, std::less<>> m_instances;
    // Every form has the same frame: the last one the window manager told
    // is the best guess for the next window shown.
    QMargins m_frameGuess;
    // Only where the toolkit runs on X11.
    std::unique_ptr<X11Desktop> m_desktop;
    bool m_ended = false;
    // How many of the forms hidden last keep their windows, backing stores
    // and labels' caches while hidden; the others give them up. Each costs
    // about 0.4 MiB of memory.
    static constexpr std::ptrdiff_t kFormsKeptWhole = 8;
    // The forms in the order they were last hidden, the latest first.
    std::vector<FormWindow*> m_hiddenLast;
};

}  // namespace vellimor
