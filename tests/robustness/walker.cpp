// SPDX-License-Identifier: MIT
#include "walker.h"

#include "screens/homemenu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <deque>

namespace vellimor::test::robustness {
namespace {

// How far inside a button's edge a mouse press is sure to land on it: the
// outermost pixels belong to the frame of the look and may overlap a
// neighbour.
constexpr int kEdge = 4;

// The view carries its own length and need not end in a null character, so the size is passed
// along with the pointer.
QString nameOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString pointText(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A twip is 1/1440 inch, so 1500 twips at 96 dpi come to 100 pixels. The result is rounded to the
// nearest pixel rather than cut off: 100 twips at 96 dpi give 6.67 and so 7.
int pixels(int twips, double dpi)
{
    return int(std::lround(double(twips) * dpi / 1440.0));
}

// Returns a pointer into the form's own button list, or null when no button has that name, the
// empty name of a form without a known focus included.
const CommandButton* describedButton(const Form& form, const QString& name)
{
    for (const CommandButton& button : form.buttons) {
        if (nameOf(button.name) == name)
            return &button;
    }
    return nullptr;
}

// The finaliser of splitmix64: spreads neighbouring seeds far apart.
std::uint64_t mix(std::uint64_t z)
{
    // The multiplications wrap modulo 2^64, which unsigned arithmetic defines, so the result is
    // the same everywhere.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Sets up the expected state (visible form, focus) before the first check() compares the program
// with it. That check also records the home menu's place, which later checks hold it to. A failure
// here is kept, and step() then refuses to send anything.
Walker::Walker(Program& program, const Catalogue& catalogue, std::uint64_t seed, Endings endings)
    : m_program(program)
    , m_catalogue(catalogue)
    , m_seed(seed)
    , m_state(mix(seed + 0x2545F4914F6CDD1Dull))
    , m_endings(endings)
{
    // The program has started: the home menu is on screen.
    m_expectedVisible = nameOf(kHomeMenu);
    // check() compares the real focus with this entry, so it has to be there before the first
    // check.
    if (const Form* home = m_catalogue.form(kHomeMenu))
        m_focus[m_expectedVisible] = firstFocus(*home);
    // This entry takes index 0, so the nth event sent stands at index n. That is why the report
    // counts one less than the size of the list.
    m_events.append(QStringLiteral("start: Form00 shown"));
    check();
}

// splitmix64: small, fast and the same on every platform, so that a seed
// always replays the same walk.
std::uint64_t Walker::next()
{
    return mix(m_state += 0x9E3779B97F4A7C15ull);
}

// Gives a number from 0 to n - 1. For n of 1 or less it returns 0 without drawing, which avoids a
// division by zero and leaves the state as it was. A change in how often or in what order numbers
// are drawn makes an old seed replay a different walk.
int Walker::below(int n)
{
    return n <= 1 ? 0 : int(next() % std::uint64_t(n));
}

// Looks the button up among the catalogue's routes. A button without a route counts as one that
// can be pressed with no change of form.
Walker::Effect Walker::effectOf(const QString& form, const CommandButton& button) const
{
    // The string view handed to route() points into this array, so the array has to be a named
    // local that outlives the call.
    const QByteArray formName = form.toUtf8();
    const Route* route = m_catalogue.route(std::string_view(formName.constData(), std::size_t(formName.size())),
                                           button.name);
    if (!route)
        return Effect::Nothing;
    if (route->shape == RouteShape::End)
        return Effect::Ends;
    return Effect::Goes;
}

// Keeps a walk from ending the program by accident: a button with an end route may be pressed just
// when the walk was made with Endings::Routes. The random presses, keys and label clicks ask here
// first; press() does not.
bool Walker::mayPress(const QString& form, const CommandButton& button) const
{
    switch (effectOf(form, button)) {
    case Effect::Nothing:
    case Effect::Goes:
        return true;
    case Effect::Ends:
        return m_endings == Endings::Routes;
    }
    return false;
}

// Picks the lowest tab index. The strict comparison keeps the earlier described button on a tie,
// which agrees with the stable sort in cycle(). A form without buttons gives an empty name.
QString Walker::firstFocus(const Form& form) const
{
    const CommandButton* first = nullptr;
    for (const CommandButton& button : form.buttons) {
        if (!first || button.tabIndex < first->tabIndex)
            first = &button;
    }
    return first ? nameOf(first->name) : QString();
}

// The names in the order Tab visits them. Buttons A, B and C with tab indexes 2, 0 and 1 give B,
// C, A.
QStringList Walker::cycle(const Form& form) const
{
    std::vector<const CommandButton*> sorted;
    for (const CommandButton& button : form.buttons)
        sorted.push_back(&button);
    // Stable, so buttons with equal tab indexes keep the order in which the form describes them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CommandButton* a, const CommandButton* b) { return a->tabIndex < b->tabIndex; });
    QStringList names;
    for (const CommandButton* button : sorted)
        names.append(nameOf(button->name));
    return names;
}

// childAt() gives the innermost widget under the point, which may be a part inside a button, so
// the search climbs through the parents until it meets a button or the window itself.
FormButton* Walker::buttonAt(FormWindow& window, QPoint point) const
{
    for (QWidget* widget = window.childAt(point); widget && widget != &window; widget = widget->parentWidget()) {
        if (auto* button = dynamic_cast<FormButton*>(widget))
            return button;
    }
    return nullptr;
}

// True within the outer kEdge pixels of some button. For a button that spans x 10 to 109, these
// are columns 10 to 13 and 106 to 109. The test goes by rectangles, so the edge of a button that
// lies beneath another one counts too.
bool Walker::inButtonEdge(FormWindow& window, QPoint point) const
{
    for (FormButton* button : window.buttons()) {
        const QRect outer = button->geometry();
        if (outer.contains(point) && !outer.adjusted(kEdge, kEdge, -kEdge, -kEdge).contains(point))
            return true;
    }
    return false;
}

// Finds a random point where a click is sure to reach this button, or nothing. A button 8 pixels
// wide or high, or smaller, has no inner area left after both edges are taken off. One that is
// covered by others may use up all eight attempts.
std::optional<QPoint> Walker::pointOn(FormWindow& window, FormButton& button)
{
    const QRect inner = button.geometry().adjusted(kEdge, kEdge, -kEdge, -kEdge) & window.rect();
    if (inner.isEmpty())
        return std::nullopt;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QPoint p(inner.left() + below(inner.width()), inner.top() + below(inner.height()));
        // A click at (0,0) would be taken as "the middle of the window".
        if (p != QPoint(0, 0) && buttonAt(window, p) == &button && !inButtonEdge(window, p))
            return p;
    }
    return std::nullopt;
}

// Updates the expected state for a press of this button and sends nothing itself. check() compares
// the program with that state afterwards, so a caller that presses a button has to call this as
// well, or the check reports a change that was in fact due.
void Walker::expectPress(FormWindow& window, const CommandButton& button)
{
    const QString form = window.objectName();
    // The pressed button takes the focus even if it has no route. The entry stays when the form is
    // left, so the same button is expected to have the focus when the form comes back.
    m_focus[form] = nameOf(button.name);
    switch (effectOf(form, button)) {
    case Effect::Nothing:
        break;
    case Effect::Goes: {
        const QByteArray formName = form.toUtf8();
        // Not null here: effectOf() has just found a route for the same form and button.
        const Route* route = m_catalogue.route(
            std::string_view(formName.constData(), std::size_t(formName.size())), button.name);
        const QString target = nameOf(route->target);
        m_expectedVisible = target;
        // An entry in m_place means the form has been shown before. On a first visit the focus is
        // expected on the lowest tab index; on a later one the remembered focus stands. The
        // catalogue has to describe the target form, since the result is dereferenced.
        if (!m_place.count(target))
            m_focus[target] = firstFocus(*m_catalogue.form(route->target));
        break;
    }
    case Effect::Ends:
        m_expectEnd = true;
        break;
    }
}

// The click goes to the native window, not to a widget, so Qt itself decides which widget lies
// under the point, as with a real mouse.
void Walker::clickAt(FormWindow& window, QPoint point)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

// Like the other try functions, returns false when it has sent nothing and logged nothing, so
// step() can draw again. On success it logs exactly one event.
bool Walker::tryPress(FormWindow& window)
{
    const QString form = window.objectName();
    std::vector<FormButton*> candidates;
    for (FormButton* button : window.buttons()) {
        if (mayPress(form, button->description()))
            candidates.push_back(button);
    }
    if (candidates.empty())
        return false;
    FormButton* button = candidates[std::size_t(below(int(candidates.size())))];
    const std::optional<QPoint> p = pointOn(window, *button);
    if (!p)
        return false;
    // Logged before the click is sent, so the last line of a report is the event that the failure
    // followed.
    m_events.append(QStringLiteral("press %1.%2 at %3").arg(form, button->objectName(), pointText(*p)));
    expectPress(window, button->description());
    clickAt(window, *p);
    return true;
}

// The key acts on whatever has the focus, so the button is taken from the expected focus, which
// the previous check() compared with the real one. Nothing is sent when that button would end a
// walk that must not end this way.
bool Walker::tryKeyPress(FormWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text)
{
    const QString form = window.objectName();
    const CommandButton* button = describedButton(window.description(), m_focus[form]);
    if (!button || !mayPress(form, *button))
        return false;
    m_events.append(QStringLiteral("%1 on %2 (focus %3)").arg(QLatin1String(text), form, m_focus[form]));
    expectPress(window, *button);
    QTest::keyClick(window.windowHandle(), key, modifiers);
    return true;
}

bool Walker::tryFocusMove(FormWindow& window, bool forward)
{
    const QString form = window.objectName();
    const QStringList order = cycle(window.description());
    const qsizetype at = order.indexOf(m_focus[form]);
    // An unknown focus gives index -1 and would lead to a wrong neighbour; an empty order would
    // divide by zero below.
    if (order.isEmpty() || at < 0)
        return false;
    const qsizetype n = order.size();
    // Wraps at both ends. With three buttons, forward from 2 gives 0, and backward from 0 gives (0
    // + 3 - 1) % 3 = 2; adding n keeps the left operand from going negative.
    m_focus[form] = order[forward ? (at + 1) % n : (at + n - 1) % n];
    m_events.append(QStringLiteral("%1 on %2").arg(forward ? "Tab" : "Shift+Tab", form));
    if (forward)
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    else
        QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    return true;
}

// Changes no expectation, so the check afterwards demands that Esc leaves form, focus and places
// alone. It does not refuse, which makes it the fallback in step().
bool Walker::tryEsc(FormWindow& window)
{
    m_events.append(QStringLiteral("Esc on %1").arg(window.objectName()));
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    return true;
}

bool Walker::tryLabelClick(FormWindow& window)
{
    if (window.labels().empty())
        return false;
    LabelWidget* label = window.labels()[std::size_t(below(int(window.labels().size())))];
    // Cut to the window, since a label may reach beyond it and a click there would miss the form.
    const QRect area = label->geometry() & window.rect();
    if (area.isEmpty())
        return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QPoint p(area.left() + below(area.width()), area.top() + below(area.height()));
        if (p == QPoint(0, 0) || inButtonEdge(window, p))
            continue;
        // A button lying over the label takes the click.
        FormButton* over = buttonAt(window, p);
        if (over && !mayPress(window.objectName(), over->description()))
            continue;
        m_events.append(QStringLiteral("click on label %1.%2 at %3%4")
                            .arg(window.objectName(), label->objectName(), pointText(p),
                                 over ? QStringLiteral(" (under button %1)").arg(over->objectName()) : QString()));
        // A click on the bare label leaves the expected state as it is, so the focus must not move
        // either.
        if (over)
            expectPress(window, over->description());
        clickAt(window, p);
        return true;
    }
    return false;
}

bool Walker::tryBackgroundClick(FormWindow& window)
{
    const QRect area = window.rect();
    if (area.width() < 2 || area.height() < 2)
        return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QPoint p(area.left() + below(area.width()), area.top() + below(area.height()));
        if (p == QPoint(0, 0))
            continue;
        // Goes by the rectangles of labels and buttons, so a point anywhere inside one is refused,
        // whatever is drawn there.
        const bool onControl = std::any_of(window.labels().begin(), window.labels().end(),
                                           [&](QWidget* w) { return w->geometry().contains(p); })
            || std::any_of(window.buttons().begin(), window.buttons().end(),
                           [&](QWidget* w) { return w->geometry().contains(p); });
        if (onControl)
            continue;
        m_events.append(QStringLiteral("click on background of %1 at %2").arg(window.objectName(), pointText(p)));
        clickAt(window, p);
        return true;
    }
    return false;
}

bool Walker::tryPressReleaseElsewhere(FormWindow& window)
{
    // Any button, the ones that end the program included: a press released
    // away from the button presses nothing.
    FormButton* button = window.buttons()[std::size_t(below(int(window.buttons().size())))];
    const std::optional<QPoint> p = pointOn(window, *button);
    if (!p)
        return false;
    // One pixel wider on each side than the button, so that a release right at its border is not
    // tried.
    const QRect keepOut = button->geometry().adjusted(-1, -1, 1, 1);
    const int width = window.width() + 20;
    const int height = window.height() + 20;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Ranges from -20 to the window's size less one: for a width of 300, below(320) - 20 gives
        // -20 to 299. The release can therefore fall outside the window, to the left or above.
        const QPoint q(below(width) - 20, below(height) - 20);
        if (q == QPoint(0, 0) || keepOut.contains(q))
            continue;
        const QString form = window.objectName();
        m_events.append(QStringLiteral("press %1.%2 at %3, release at %4")
                            .arg(form, button->objectName(), pointText(*p), pointText(q)));
        // Pressing the mouse moves the focus even though no press of the button follows.
        // expectPress() would be wrong here, as it also expects the button's route to be taken.
        // The release may lie over another button, which is not pressed either, because Qt sends
        // it to the widget that took the press.
        m_focus[form] = button->objectName();
        QWindow* handle = window.windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, *p);
        QTest::mouseMove(handle, q);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, q);
        return true;
    }
    return false;
}

bool Walker::tryUserPlacement(FormWindow& window)
{
    // A user drags the frame, which stays on the screen.
    const QMargins frame = window.windowHandle()->frameMargins();
    // Taking the frame's margins off the available area leaves the room in which the client area
    // can lie with its frame still on the screen.
    const QRect area = window.screen()->availableGeometry() - frame;
    const QSize base = window.clientSize();
    // From about two thirds of the base size to a third plus 119 pixels above it: a base of 300
    // gives 200 to 419, and never less than 40.
    const int width = std::max(40, base.width() - base.width() / 3 + below(base.width() / 3 + 120));
    const int height = std::max(40, base.height() - base.height() / 3 + below(base.height() / 3 + 120));
    // Also keeps the ranges for the position below positive.
    if (width >= area.width() || height >= area.height())
        return false;
    const QRect place(area.left() + below(area.width() - width), area.top() + below(area.height() - height), width,
                      height);
    m_events.append(QStringLiteral("user moves and resizes %1 to %2").arg(window.objectName(), rectText(place)));
    // From here on check() holds the window to this rectangle, also while it is hidden.
    m_place[window.objectName()] = place;
    window.setGeometry(place);
    return true;
}

// Presses a named button on the form on screen without asking mayPress(), so it can take an end
// route. It returns false on a failure, but also when the press ended the program as expected;
// failed() and ended() tell the two apart.
bool Walker::press(const QString& control)
{
    if (failed() || m_ended)
        return false;
    FormWindow* window = m_program.visible();
    FormButton* button = window ? window->button(control.toStdString()) : nullptr;
    const std::optional<QPoint> p = button ? pointOn(*window, *button) : std::nullopt;
    // Covers three cases: no form on screen, no such button on it, and no free point found on the
    // button.
    if (!p) {
        fail(QStringLiteral("no button %1 to press on %2").arg(control, m_expectedVisible));
        return false;
    }
    m_events.append(QStringLiteral("press %1.%2 at %3").arg(window->objectName(), control, pointText(*p)));
    expectPress(*window, button->description());
    clickAt(*window, *p);
    settle();
    return check();
}

bool Walker::tryCloseBox(FormWindow& window)
{
    if (m_endings != Endings::CloseBox)
        return false;
    m_events.append(QStringLiteral("close box of %1").arg(window.objectName()));
    // No other form is on screen, so closing this one ends the program.
    m_expectEnd = true;
    window.windowHandle()->close();
    return true;
}

// Unlike tryCloseBox(), works whatever endings the walk was made with. A successful end also
// returns false, since check() does so once the program has ended.
bool Walker::closeVisible()
{
    if (failed() || m_ended)
        return false;
    FormWindow* window = m_program.visible();
    if (!window) {
        fail(QStringLiteral("no form on screen to close"));
        return false;
    }
    m_events.append(QStringLiteral("close box of %1").arg(window->objectName()));
    m_expectEnd = true;
    window->windowHandle()->close();
    settle();
    return check();
}

// Sends one random event and checks the program after it. True means that the walk can go on;
// false means a failure or the end of the program.
bool Walker::step()
{
    if (failed() || m_ended)
        return false;
    FormWindow* window = nullptr;
    for (FormWindow* candidate : m_program.table().instances()) {
        if (candidate->objectName() == m_expectedVisible)
            window = candidate;
    }
    if (!window) {
        fail(QStringLiteral("the form %1 has no instance").arg(m_expectedVisible));
        return false;
    }

    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // constexpr.
    struct Kind {
        int weight;
        bool (*send)(Walker&, FormWindow&);
    };
    static constexpr Kind kinds[] = {
        {32, [](Walker& w, FormWindow& f) { return w.tryPress(f); }},
        {8, [](Walker& w, FormWindow& f) { return w.tryKeyPress(f, Qt::Key_Return, Qt::NoModifier, "Enter"); }},
        {2, [](Walker& w, FormWindow& f) { return w.tryKeyPress(f, Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"); }},
        {8, [](Walker& w, FormWindow& f) { return w.tryKeyPress(f, Qt::Key_Space, Qt::NoModifier, "Space"); }},
        {12, [](Walker& w, FormWindow& f) { return w.tryFocusMove(f, true); }},
        {10, [](Walker& w, FormWindow& f) { return w.tryFocusMove(f, false); }},
        {5, [](Walker& w, FormWindow& f) { return w.tryEsc(f); }},
        {8, [](Walker& w, FormWindow& f) { return w.tryLabelClick(f); }},
        {6, [](Walker& w, FormWindow& f) { return w.tryBackgroundClick(f); }},
        {6, [](Walker& w, FormWindow& f) { return w.tryPressReleaseElsewhere(f); }},
        {2, [](Walker& w, FormWindow& f) { return w.tryUserPlacement(f); }},
        {1, [](Walker& w, FormWindow& f) { return w.tryCloseBox(f); }},
    };
    int total = 0;
    for (const Kind& kind : kinds)
        total += kind.weight;
    bool sent = false;
    for (int attempt = 0; attempt < 32 && !sent; ++attempt) {
        // The weights add up to 100, so they read as percentages of a draw. A pick of 45 passes
        // the first three kinds (45 - 32 - 8 - 2 = 3) and lands on Space, as 3 is below its weight
        // of 8. A kind that cannot act returns false, and a new kind is drawn.
        int pick = below(total);
        for (const Kind& kind : kinds) {
            if (pick < kind.weight) {
                sent = kind.send(*this, *window);
                break;
            }
            pick -= kind.weight;
        }
    }
    // After 32 refusals Esc is sent, so a step that gets this far adds an event and a loop that
    // counts events comes to its end.
    if (!sent)
        sent = tryEsc(*window);
    settle();
    return check();
}

// Keeps the first failure, because the later ones are often just its consequences.
void Walker::fail(const QString& what)
{
    if (m_failure.isEmpty())
        m_failure = what;
}

// Compares the program with the expected state and returns whether the walk can go on. It also
// updates the walk's own records: the end, the visited forms and the place of a form shown for the
// first time.
bool Walker::check()
{
    const FormTable& table = m_program.table();
    if (m_expectEnd) {
        if (!table.hasEnded())
            fail(QStringLiteral("the program has not ended"));
        else if (!m_program.visibleForms().isEmpty())
            fail(QStringLiteral("forms on screen after the end: ") + m_program.visibleForms().join(u','));
        // Set even when the end did not go as expected, so no more events are sent; a caller has
        // to look at failed() as well.
        m_ended = true;
        return false;
    }
    if (table.hasEnded()) {
        fail(QStringLiteral("the program ended"));
        return false;
    }

    // One instance per form name, and no window of the program that the
    // table does not know.
    std::map<QString, int> windows;
    // Hidden windows are in this list too, so a second instance of a form is found even if it is
    // not on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = dynamic_cast<FormWindow*>(widget))
            ++windows[form->objectName()];
    }
    const std::vector<FormWindow*> instances = m_program.table().instances();
    for (const auto& [name, count] : windows) {
        if (count != 1)
            fail(QStringLiteral("%1 windows of form %2").arg(count).arg(name));
    }
    if (windows.size() != instances.size())
        fail(QStringLiteral("%1 form windows but %2 instances").arg(windows.size()).arg(instances.size()));

    // Exactly the expected form on screen.
    const QStringList visible = m_program.visibleForms();
    // Returns at once, as the checks below need the window of the expected form and would have
    // none to look at.
    if (visible != QStringList{m_expectedVisible}) {
        fail(QStringLiteral("forms on screen: [%1], expected %2").arg(visible.join(u','), m_expectedVisible));
        return false;
    }
    FormWindow* window = nullptr;
    for (FormWindow* instance : instances) {
        if (instance->objectName() == m_expectedVisible)
            window = instance;
    }
    m_visited.insert(m_expectedVisible);

    // A form's first show places it: centred on the screen, or at its own
    // place when it has no start-up position, at its client size.
    if (!m_place.count(m_expectedVisible)) {
        const Form& form = window->description();
        const double dpi = window->screen()->logicalDotsPerInchY();
        // The vertical dpi serves for both directions.
        const QSize size(pixels(form.client.width, dpi), pixels(form.client.height, dpi));
        if (window->size() != size)
            fail(QStringLiteral("%1 first shown at %2, expected size %3x%4")
                     .arg(m_expectedVisible, rectText(window->geometry()))
                     .arg(size.width())
                     .arg(size.height()));
        if (form.startUpPosition == StartUpPosition::CentreScreen) {
            const QRect area = window->screen()->availableGeometry();
            const QPoint offset = window->frameGeometry().center() - area.center();
            // One pixel of play, since the centre of a rectangle is rounded to whole pixels. On a
            // screen 1920 wide, a frame 301 wide may start at 809 or 810; the centres are 959 and
            // 960 against the screen's 959.
            if (std::abs(offset.x()) > 1 || std::abs(offset.y()) > 1)
                fail(QStringLiteral("%1 first shown at %2, not centred").arg(m_expectedVisible,
                                                                            rectText(window->frameGeometry())));
        } else {
            const QPoint place(pixels(form.client.left, dpi), pixels(form.client.top, dpi));
            // The described place is that of the client area, so it is compared without the frame,
            // whereas the centring above counts the frame in.
            if (window->geometry().topLeft() != place)
                fail(QStringLiteral("%1 first shown at %2, expected its place %3")
                         .arg(m_expectedVisible, rectText(window->geometry()), pointText(place)));
        }
        m_place[m_expectedVisible] = window->geometry();
    }

    // Nothing but the user moves or resizes a window, shown or hidden.
    for (FormWindow* instance : instances) {
        // The form on screen already has its entry from the block above, so a missing one belongs
        // to another form.
        const auto it = m_place.find(instance->objectName());
        if (it == m_place.end())
            fail(QStringLiteral("form %1 exists but was never shown").arg(instance->objectName()));
        else if (instance->geometry() != it->second)
            fail(QStringLiteral("form %1 is at %2, the user left it at %3")
                     .arg(instance->objectName(), rectText(instance->geometry()), rectText(it->second)));
    }

    // The focus is on the expected button of the form on screen, and that
    // form is the active window.
    QWidget* focus = window->focusWidget();
    // A cast of null gives null, so a window without a focus widget ends up in the first branch
    // below.
    auto* button = dynamic_cast<FormButton*>(focus);
    const bool own = button && std::find(window->buttons().begin(), window->buttons().end(), button)
                                   != window->buttons().end();
    if (!own)
        fail(QStringLiteral("the focus on %1 is on %2, not on one of its buttons")
                 .arg(m_expectedVisible, focus ? focus->objectName() : QStringLiteral("nothing")));
    else if (button->objectName() != m_focus[m_expectedVisible])
        fail(QStringLiteral("the focus on %1 is on %2, expected %3")
                 .arg(m_expectedVisible, button->objectName(), m_focus[m_expectedVisible]));
    if (QApplication::activeWindow() != window)
        fail(QStringLiteral("%1 is not the active window").arg(m_expectedVisible));
    // A window remembers its focus widget even while it is inactive. Comparing it with the
    // application's focus shows that keys really go there.
    if (QApplication::focusWidget() != focus)
        fail(QStringLiteral("the application's focus is not %1's focused button").arg(m_expectedVisible));
    return !failed();
}

// One arg() call fills both places marked %1 with the seed.
QString Walker::report() const
{
    QString text = QStringLiteral("random walk with seed %1 (VELLIMOR_WALK_SEED=%1 replays it)\n").arg(m_seed);
    if (failed())
        text += QStringLiteral("failed after event %1: %2\n").arg(m_events.size() - 1).arg(m_failure);
    text += QStringLiteral("events:\n");
    for (qsizetype i = 0; i < m_events.size(); ++i)
        text += QStringLiteral("%1 %2\n").arg(i, 6).arg(m_events[i]);
    return text;
}

namespace {

// Breadth-first search over the routes the walk may press, from the home
// menu; `visit` gets each form when it is first reached, with the press
// that reached it.
template<typename Visit>
void searchRoutes(const Catalogue& catalogue, Visit visit)
{
    // The home menu counts as seen from the start, so a route back to it is not visited. pathTo()
    // relies on this: no entry leads on from the home menu, and its way back ends there.
    std::set<std::string_view> seen{kHomeMenu};
    std::deque<std::string_view> queue{kHomeMenu};
    while (!queue.empty()) {
        const std::string_view form = queue.front();
        queue.pop_front();
        for (const Route* route : catalogue.routes()) {
            if (route->form != form || route->shape == RouteShape::End)
                continue;
            // A form is marked when it is queued, not when it is taken out, so it enters the queue
            // once even if several routes lead to it.
            if (seen.insert(route->target).second) {
                visit(*route);
                queue.push_back(route->target);
            }
        }
    }
}

}  // namespace

std::set<QString> reachableForms(const Catalogue& catalogue)
{
    // Added by hand, as the search does not report the form it starts from.
    std::set<QString> forms{nameOf(kHomeMenu)};
    searchRoutes(catalogue, [&](const Route& route) { forms.insert(nameOf(route.target)); });
    return forms;
}

// The controls to press, in order, for a shortest way from the home menu. The home menu itself
// gives an empty list, a form that cannot be reached gives nothing.
std::optional<QStringList> pathTo(const Catalogue& catalogue, const QString& form)
{
    std::map<QString, const Route*> reachedBy;
    // Keeps the address of the catalogue's route, so the visitor must take it by reference; a copy
    // would be gone after the call.
    searchRoutes(catalogue, [&](const Route& route) { reachedBy[nameOf(route.target)] = &route; });
    QStringList presses;
    QString at = form;
    while (at != nameOf(kHomeMenu)) {
        const auto it = reachedBy.find(at);
        if (it == reachedBy.end())
            return std::nullopt;
        // Goes backwards from the target, so each press is put in front. If A leads from the home
        // menu to X and B from X to Y, the way to Y grows from [B] to [A, B].
        presses.prepend(nameOf(it->second->control));
        at = nameOf(it->second->form);
    }
    return presses;
}

}  // namespace vellimor::test::robustness
