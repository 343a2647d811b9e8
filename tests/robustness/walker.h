// SPDX-License-Identifier: MIT
// A seeded random walk through the program's real widgets, with the checks
// that must hold after every single event.
//
// The walker sends what a user's mouse and keyboard send to the form on
// screen (presses on buttons, Tab, Shift+Tab, Enter, Space, Esc, clicks on
// labels and on the background, a press on a button released elsewhere,
// and now and then moves or resizes the window as a user would) and keeps
// its own account of what the program must show: which form is visible,
// which button of each form has the focus, where each window is. After
// every event it compares that account with the windows themselves.
#pragma once

#include "support/program.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace vellimor::test::robustness {

class Walker {
public:
    // How a walk may end the program: never, by pressing buttons whose
    // route ends it, or by the close box of the window on screen.
    enum class Endings { None, Routes, CloseBox };

    Walker(Program& program, const Catalogue& catalogue, std::uint64_t seed, Endings endings);

    // Sends one random event and checks the program afterwards. Returns
    // false once a check has failed, or once the program has ended.
    bool step();
    // Presses the named button of the form on screen with the mouse, as a
    // user would, and checks the program afterwards.
    bool press(const QString& control);
    // Closes the visible form with its close box and checks the program
    // afterwards (the walk's last event when it must end).
    bool closeVisible();

    bool failed() const { return !m_failure.isEmpty(); }
    bool ended() const { return m_ended; }
    std::uint64_t seed() const { return m_seed; }
    int eventCount() const { return int(m_events.size()); }
    const std::set<QString>& visited() const { return m_visited; }
    QString lastEvent() const { return m_events.isEmpty() ? QString() : m_events.back(); }

    // The seed, the failed check and every event of the walk, one a line.
    QString report() const;

private:
    enum class Effect { Nothing, Goes, Ends };

    std::uint64_t next();
    int below(int n);
    Effect effectOf(const QString& form, const CommandButton& button) const;
    bool mayPress(const QString& form, const CommandButton& button) const;
    std::optional<QPoint> pointOn(FormWindow& window, FormButton& button);
    FormButton* buttonAt(FormWindow& window, QPoint point) const;
    bool inButtonEdge(FormWindow& window, QPoint point) const;

    bool tryPress(FormWindow& window);
    bool tryKeyPress(FormWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text);
    bool tryFocusMove(FormWindow& window, bool forward);
    bool tryEsc(FormWindow& window);
    bool tryLabelClick(FormWindow& window);
    bool tryBackgroundClick(FormWindow& window);
    bool tryPressReleaseElsewhere(FormWindow& window);
    bool tryUserPlacement(FormWindow& window);
    bool tryCloseBox(FormWindow& window);

    // What a press of `button` on the visible form leads to, in the account.
    void expectPress(FormWindow& window, const CommandButton& button);
    void clickAt(FormWindow& window, QPoint point);
    bool check();
    QString firstFocus(const Form& form) const;
    QStringList cycle(const Form& form) const;
    void fail(const QString& what);

    Program& m_program;
    const Catalogue& m_catalogue;
    std::uint64_t m_seed;
    std::uint64_t m_state;
    Endings m_endings;

    // The account: the form that must be visible (empty once ended), the
    // focused button of every form that has been shown, and the place and
    // size of every window as first shown or as the user left it.
    QString m_expectedVisible;
    std::map<QString, QString> m_focus;
    std::map<QString, QRect> m_place;
    bool m_expectEnd = false;
    bool m_ended = false;

    QStringList m_events;
    QString m_failure;
    std::set<QString> m_visited;
};

// Every form that the walk can reach from the home menu through routes it
// may press.
std::set<QString> reachableForms(const Catalogue& catalogue);

// The shortest list of presses from the home menu to the named form, or
// nothing if it cannot be reached.
std::optional<QStringList> pathTo(const Catalogue& catalogue, const QString& form);

}  // namespace vellimor::test::robustness
