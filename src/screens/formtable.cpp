// SPDX-License-Identifier: MIT
#include "formtable.h"

#include "formbutton.h"
#include "formwindow.h"
#include "x11desktop.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace vellimor {

FormTable::FormTable(const Catalogue& catalogue)
    : m_catalogue(catalogue)
    , m_dpi(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0)
    , m_desktop(X11Desktop::create())
{
    if (m_desktop) {
        connect(m_desktop.get(), &X11Desktop::windowManagerChanged, this, &FormTable::windowManagerChanged);
        connect(m_desktop.get(), &X11Desktop::windowMapped, this, &FormTable::windowMapped);
    }
}

FormTable::~FormTable() = default;

FormWindow* FormTable::find(std::string_view name) const
{
    const auto it = m_instances.find(name);
    return it == m_instances.end() ? nullptr : it->second.window.get();
}

std::vector<FormWindow*> FormTable::instances() const
{
    std::vector<FormWindow*> result;
    for (const auto& [name, entry] : m_instances)
        result.push_back(entry.window.get());
    return result;
}

FormTable::Stage FormTable::stage(std::string_view name) const
{
    const auto it = m_instances.find(name);
    return it == m_instances.end() ? Stage::Absent : it->second.stage;
}

FormWindow* FormTable::findOrBuild(std::string_view name)
{
    FormWindow& form = *findOrMake(name).window;
    buildAndBind(form);
    return &form;
}

FormTable::Entry& FormTable::findOrMake(std::string_view name)
{
    if (const auto it = m_instances.find(name); it != m_instances.end())
        return it->second;
    const Form* form = m_catalogue.form(name);
    if (!form) {
        const QByteArray text(name.data(), qsizetype(name.size()));
        qFatal("vellimor: no description for form %s", text.constData());
    }
    auto window = std::make_unique<FormWindow>(*form, m_dpi, FormWindow::Controls::Later);
    connect(window.get(), &FormWindow::closed, this, &FormTable::closed);
    connect(window.get(), &FormWindow::frameKnown, this, [this](const QMargins& frame) { m_frameGuess = frame; });
    Entry& entry = m_instances.emplace(form->name, Entry{std::move(window), Stage::Absent}).first->second;
    moveTo(entry, Stage::Bare);
    return entry;
}

FormTable::Entry* FormTable::entryOf(const FormWindow& form)
{
    const auto it = m_instances.find(form.description().name);
    return it != m_instances.end() && it->second.window.get() == &form ? &it->second : nullptr;
}

void FormTable::moveTo(Entry& entry, Stage next)
{
    FormWindow& form = *entry.window;
    switch (next) {
    case Stage::Bare:
        // Made by findOrMake: the window is built hidden, without controls.
        break;
    case Stage::Shown:
        std::erase(m_hiddenLast, &form);
        form.show();
        form.raise();
        form.activateWindow();
        break;
    case Stage::Hidden:
        form.hide();
        std::erase(m_hiddenLast, &form);
        m_hiddenLast.insert(m_hiddenLast.begin(), &form);
        break;
    case Stage::Released:
        form.releaseWindow();
        break;
    case Stage::Absent: {
        // Closed: the window is still inside its own close handling, and
        // goes once that has returned.
        std::erase(m_hiddenLast, &form);
        const auto it = m_instances.find(form.description().name);
        entry.window.release()->deleteLater();
        m_instances.erase(it);
        return;
    }
    }
    entry.stage = next;
}

void FormTable::buildAndBind(FormWindow& form)
{
    if (!form.buildControls())
        return;
    for (FormButton* button : form.buttons()) {
        // A button without a route does nothing: it is left unconnected.
        if (const Route* route = m_catalogue.route(form.description().name, button->description().name))
            connect(button, &FormButton::clicked, this, [this, pressed = &form, route] { run(*pressed, *route); });
    }
}

void FormTable::prepare(std::string_view name)
{
    Entry& entry = findOrMake(name);
    FormWindow& form = *entry.window;
    if (m_desktop && m_desktop->answersFrameRequests() && m_frameGuess.isNull() && entry.stage == Stage::Bare
        && form.centredOnFirstShow()) {
        form.winId();
        m_desktop->requestFrameExtents(*form.windowHandle());
    }
}

QMargins FormTable::frameForFirstShow(FormWindow& form)
{
    // A first show is centred with the last frame seen or, before any, with
    // the one the window manager has said by now that it will give (asked
    // for when the form was prepared, or now). If it has not said yet, the
    // form's controls are built first, and then it has had that time too.
    if (!m_frameGuess.isNull() || !m_desktop || !m_desktop->answersFrameRequests() || !form.centredOnFirstShow())
        return m_frameGuess;
    form.winId();
    QWindow& window = *form.windowHandle();
    std::optional<QMargins> told = m_desktop->frameExtents(window);
    if (!told) {
        m_desktop->requestFrameExtents(window);
        buildAndBind(form);
        told = m_desktop->frameExtents(window);
    }
    return told.value_or(QMargins());
}

void FormTable::show(std::string_view name)
{
    Entry& entry = findOrMake(name);
    FormWindow& form = *entry.window;
    const bool firstShow = entry.stage == Stage::Bare;
    if (firstShow)
        form.placeForFirstShow(frameForFirstShow(form));
    moveTo(entry, Stage::Shown);
    // The window manager takes a while to frame and map the window: what it
    // holds is made meanwhile (for a form shown before, only what it gave
    // up), and the paint that follows the mapping only has to draw it.
    buildAndBind(form);
    if (firstShow)
        form.focusFirstButton();
    form.prepareContents();
    // A screen reader announces the window that comes to the front.
    QAccessibleEvent foreground(&form, QAccessible::ForegroundChanged);
    QAccessible::updateAccessibility(&foreground);
}

void FormTable::hide(FormWindow& form)
{
    if (Entry* entry = entryOf(form); entry && entry->stage == Stage::Shown)
        moveTo(*entry, Stage::Hidden);
}

void FormTable::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Nothing is asked and nothing stays on screen: every window goes at
    // once, and the instances themselves go with the table when the event
    // loop has been left.
    for (auto& [name, entry] : m_instances) {
        if (entry.stage == Stage::Shown)
            moveTo(entry, Stage::Hidden);
    }
    QCoreApplication::exit(0);
}

void FormTable::run(FormWindow& form, const Route& route)
{
    const Entry* entry = entryOf(form);
    if (m_ended || !entry || entry->stage != Stage::Shown)
        return;
    letHiddenWindowsGo(route.target);
    runRouteSteps(route, [&] { hide(form); }, [&] { show(route.target); }, [&] { end(); });
}

void FormTable::letHiddenWindowsGo(std::string_view target)
{
    // The forms hidden by earlier presses give up their windows first, while
    // the display server has nothing else to do: letting a window go waits
    // for the server, which is slow to answer while it maps a new window.
    // The few forms hidden last keep theirs, so that a route back to one of
    // them (the home menu after a page, a chooser after its page) shows a
    // window that only has to be mapped again. The form pressed is still on
    // screen, and inside its own event handling: it gives up its window at
    // the next press at the earliest. The form about to be shown keeps its
    // own, and so does a form hidden minimised or maximised, and with it
    // what the window manager knows of its normal size.
    for (auto& [name, entry] : m_instances) {
        if (entry.stage != Stage::Hidden || name == target || entry.window->windowState() != Qt::WindowNoState)
            continue;
        const auto hidden = std::find(m_hiddenLast.begin(), m_hiddenLast.end(), entry.window.get());
        if (hidden - m_hiddenLast.begin() >= kFormsKeptWhole)
            moveTo(entry, Stage::Released);
    }
}

void FormTable::windowMapped(QWindow* window)
{
    // Its input is dropped with it; the window itself is made anew when a
    // route shows the form.
    for (auto& [name, entry] : m_instances) {
        if (entry.stage == Stage::Hidden && entry.window->windowHandle() == window) {
            moveTo(entry, Stage::Released);
            return;
        }
    }
}

void FormTable::windowManagerChanged()
{
    m_frameGuess = QMargins();
    for (const auto& [name, entry] : m_instances) {
        const FormWindow& form = *entry.window;
        // A minimised form is off the display on purpose.
        if (entry.stage != Stage::Shown || form.isMinimized() || !form.windowHandle())
            continue;
        if (!m_desktop->isMapped(*form.windowHandle()))
            m_desktop->map(*form.windowHandle());
    }
}

void FormTable::closed(FormWindow* form)
{
    // Closing a window closes it alone, and the form is absent again: a
    // later show builds it anew and places it as a first show. When no
    // other form of the program is on screen, nothing could ever be pressed
    // again, so the program ends, as it does when the home menu is closed
    // right after start-up.
    bool othersOnScreen = false;
    for (const auto& [name, entry] : m_instances) {
        if (entry.window.get() != form && entry.stage == Stage::Shown)
            othersOnScreen = true;
    }
    if (!othersOnScreen) {
        end();
        return;
    }
    if (Entry* entry = entryOf(*form))
        moveTo(*entry, Stage::Absent);
}

}  // namespace vellimor
