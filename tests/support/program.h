// SPDX-License-Identifier: MIT
// Program: the running program as a test sees it. It owns a form table with
// the real catalogue, shows the home menu as start-up does, and works the
// forms only through their real widgets: mouse clicks on buttons, keys sent
// through the window system to the focused widget.
#pragma once

#include "vellimor.h"
#include "screens/formbutton.h"
#include "screens/formtable.h"
#include "screens/formwindow.h"
#include "screens/labelwidget.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets gtest print a QString as text in its failure messages (found by
// argument-dependent look-up, so it lives beside QString).
void PrintTo(const QString& text, std::ostream* out);

namespace vellimor::test {

// Lets queued window-system events (activation, focus, expose) arrive.
void settle();

class Program {
public:
    // Starts like the program: Form00 shown centred, focus on its first button.
    explicit Program(const Catalogue& catalogue = programCatalogue());

    FormTable& table() { return m_table; }

    // The names of the forms on screen now.
    QStringList visibleForms() const;
    // The one form on screen; fails the test if there is not exactly one.
    FormWindow* visible() const;
    QString visibleName() const;

    // A left click in the middle of the named button of the form on screen.
    void click(std::string_view control);
    // A key through the window system, as a user's keyboard sends it, to
    // the form on screen.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The name of the focused button of the form on screen, or "" if none.
    QString focused() const;

    // Walks a list of presses from the home menu: each is a control name to
    // click on whatever form is on screen.
    void clickPath(const QStringList& controls);

private:
    FormTable m_table;
};

// The client area of a window as drawn now.
QImage grabClient(QWidget* window);
// True when two colours differ by at most `tolerance` in each channel.
bool near(const QColor& a, const QColor& b, int tolerance = 0);

}  // namespace vellimor::test

namespace vellimor::test {

// True when every character of a UTF-8 text has a Big5 code (glibc iconv).
bool isBig5(std::string_view utf8);
// The characters of a UTF-8 text that have no Big5 code.
QString notInBig5(std::string_view utf8);

}  // namespace vellimor::test

namespace vellimor::test {

// True when a window's frame stands centred on its screen's available area.
bool centredOnScreen(QWidget* window);

// Records the program's forms being shown and hidden, in the order it
// happens, with the other forms on screen at each moment.
class ShowHideLog : public QObject {
    Q_OBJECT

public:
    explicit ShowHideLog(const Program& program);
    ~ShowHideLog() override;

    // "show Form66" or "hide Form00", in order.
    QStringList events;
    // For each event, the other forms on screen when it happened.
    QList<QStringList> othersOnScreen;

    // The other forms on screen at the first such event (empty if none).
    QStringList othersAt(const QString& event) const;
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Program& m_program;
};

}  // namespace vellimor::test
