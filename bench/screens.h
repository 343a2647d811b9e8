// SPDX-License-Identifier: MIT
// What the benchmarks measure and what they measure it against.
//
// Screens is the little a measurement needs of a set of windows: show a
// form by name (building its window on first use), hide one, find a button
// to press. ProgramScreens is the program itself (its form table with the
// real catalogue); BareScreens is the floor: for every form a bare toolkit
// window with the same number of stock labels and push buttons, the same
// captions at the same places, default font and colours, and the same
// routes run by a plain look-up; a second floor gives the stock controls
// the described fonts, to tell the cost of the typography from the cost
// of the program's own code. Both are pressed the same way, through
// the window system, and timed from the press to the target's first paint.
#pragma once

#include "vellimor.h"
#include "screens/formtable.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <map>
#include <memory>
#include <string_view>

class QWidget;

namespace vellimor::bench {

class Screens {
public:
    virtual ~Screens() = default;
    // The navigation steps, as a route runs them.
    virtual void show(std::string_view form) = 0;
    virtual void hide(std::string_view form) = 0;
    // The named form's window if it has been built, else nullptr.
    virtual QWidget* window(std::string_view form) const = 0;
    // Where a user presses the named button, in its window's coordinates.
    virtual QPoint buttonCentre(std::string_view form, std::string_view control) const = 0;
    virtual bool hasEnded() const = 0;
};

class ProgramScreens : public Screens {
public:
    explicit ProgramScreens(const Catalogue& catalogue);
    void show(std::string_view form) override;
    void hide(std::string_view form) override;
    QWidget* window(std::string_view form) const override;
    QPoint buttonCentre(std::string_view form, std::string_view control) const override;
    bool hasEnded() const override;

private:
    FormTable m_table;
};

class BareScreens : public Screens {
public:
    explicit BareScreens(const Catalogue& catalogue, bool sameFonts = false);
    ~BareScreens() override;
    void show(std::string_view form) override;
    void hide(std::string_view form) override;
    QWidget* window(std::string_view form) const override;
    QPoint buttonCentre(std::string_view form, std::string_view control) const override;
    bool hasEnded() const override { return m_ended; }

private:
    void click(std::string_view form, std::string_view control);

    const Catalogue& m_catalogue;
    bool m_sameFonts;
    std::map<std::string_view, std::unique_ptr<QWidget>, std::less<>> m_windows;
    bool m_ended = false;
};

// A bare top-level window with stock labels and push buttons in place of a
// form's controls (same captions, same rectangles), hidden. With
// `sameFonts` each stock control also gets the font its control takes.
std::unique_ptr<QWidget> bareWindow(const Form& form, bool sameFonts);

// Waits for the first paint of a top-level window named `form` after arm().
class PaintWatch : public QObject {
    Q_OBJECT

public:
    PaintWatch();
    ~PaintWatch() override;
    void arm(std::string_view form);
    bool painted() const { return m_painted; }
    // Handles events until the armed window has painted; false after a
    // second without it.
    bool wait();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_form;
    bool m_painted = true;
};

// Seconds from a left click on the button to the end of the event handling
// in which `target` first painted; negative if it never painted. An empty
// target times the press alone (an end route): until every window is gone.
double timePress(Screens& screens, PaintWatch& watch, std::string_view form, std::string_view control,
                 std::string_view target);

// Shows a form and waits for it to be painted (untimed preparation).
bool showAndPaint(Screens& screens, PaintWatch& watch, std::string_view form);

// Handles every pending event.
void settle();

// Resident set size of this process in bytes.
long residentBytes();

}  // namespace vellimor::bench
