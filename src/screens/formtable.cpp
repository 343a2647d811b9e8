// SPDX-License-Identifier: MIT
#include "formtable.h"

#include "formbutton.h"
#include "formwindow.h"
#include "x11desktop.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vellimor {

FormTable::FormTable(const Catalogue& catalogue)
    : m_catalogue(catalogue)
    , m_dpi(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0)
    , m_desktop(X11Desktop::create())
{
    if (m_desktop)
        connect(m_desktop.get(), &X11Desktop::windowManagerChanged, this, &FormTable::windowManagerChanged);
}

FormTable::~FormTable() = default;

FormWindow* FormTable::existing(std::string_view name) const
{
    const auto it = m_instances.find(name);
    return it == m_instances.end() ? nullptr : it->second.get();
}

std::vector<FormWindow*> FormTable::instances() const
{
    std::vector<FormWindow*> result;
    for (const auto& [name, window] : m_instances)
        result.push_back(window.get());
    return result;
}

FormWindow* FormTable::instance(std::string_view name)
{
    FormWindow* window = windowOf(name);
    complete(*window);
    return window;
}

FormWindow* FormTable::windowOf(std::string_view name)
{
    if (FormWindow* window = existing(name))
        return window;
    const Form* form = m_catalogue.form(name);
    if (!form) {
        const QByteArray text(name.data(), qsizetype(name.size()));
        qFatal("vellimor: no description for form %s", text.constData());
    }
    auto window = std::make_unique<FormWindow>(*form, m_dpi, FormWindow::Controls::Later);
    FormWindow* result = window.get();
    connect(result, &FormWindow::closed, this, &FormTable::closed);
    connect(result, &FormWindow::frameKnown, this, [this](const QMargins& frame) { m_frameGuess = frame; });
    m_instances.emplace(form->name, std::move(window));
    return result;
}

void FormTable::complete(FormWindow& window)
{
    if (!window.buildControls())
        return;
    for (FormButton* button : window.buttons()) {
        // A button without a route does nothing: it is left unconnected.
        if (const Route* route = m_catalogue.route(window.description().name, button->description().name)) {
            connect(button, &FormButton::clicked, this, [this, form = &window, route] { run(*form, *route); });
        }
    }
}

void FormTable::prepare(std::string_view name)
{
    FormWindow* window = windowOf(name);
    if (m_desktop && m_desktop->answersFrameRequests() && m_frameGuess.isNull() && !window->hasBeenShown()
        && window->centredOnFirstShow()) {
        window->winId();
        m_desktop->requestFrameExtents(*window->windowHandle());
    }
}

void FormTable::show(std::string_view name)
{
    FormWindow* window = windowOf(name);
    std::erase(m_hiddenLast, window);
    const bool firstShow = !window->hasBeenShown();
    if (firstShow) {
        // A first show is centred with the last frame seen or, before any,
        // with the one the window manager has said by now that it will
        // give (asked for when the form was prepared, or now). If it has
        // not said yet, the form's controls are built first, and then it
        // has had that time too.
        QMargins frame = m_frameGuess;
        if (frame.isNull() && m_desktop && m_desktop->answersFrameRequests() && window->centredOnFirstShow()) {
            window->winId();
            std::optional<QMargins> told = m_desktop->frameExtents(*window->windowHandle());
            if (!told) {
                m_desktop->requestFrameExtents(*window->windowHandle());
                complete(*window);
                told = m_desktop->frameExtents(*window->windowHandle());
            }
            frame = told.value_or(QMargins());
        }
        window->prepareFirstShow(frame);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // The window manager takes a while to frame and map the window: what it
    // holds is made meanwhile (for a form shown before, only what it gave
    // up), and the paint that follows the mapping only has to draw it.
    complete(*window);
    if (firstShow)
        window->focusFirstButton();
    window->prepareContents();
    // A screen reader announces the window that comes to the front.
    QAccessibleEvent foreground(window, QAccessible::ForegroundChanged);
    QAccessible::updateAccessibility(&foreground);
}

void FormTable::hide(FormWindow& form)
{
    form.hide();
    std::erase(m_hiddenLast, &form);
    m_hiddenLast.insert(m_hiddenLast.begin(), &form);
}

void FormTable::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Nothing is asked and nothing stays on screen: every window goes at
    // once, and the instances themselves go with the table when the event
    // loop has been left.
    for (const auto& [name, window] : m_instances)
        window->hide();
    QCoreApplication::exit(0);
}

void FormTable::run(FormWindow& form, const Route& route)
{
    if (m_ended || !form.isVisible())
        return;
    // The forms hidden by earlier presses give up their windows first, while
    // the display server has nothing else to do: letting a window go waits
    // for the server, which is slow to answer while it maps a new window.
    // The few forms hidden last keep theirs, so that a route back to one of
    // them (the home menu after a page, a chooser after its page) shows a
    // window that only has to be mapped again. The form pressed is inside
    // its own event handling: it gives up its window at the next press at
    // the earliest; the form about to be shown keeps its own.
    for (const auto& [name, window] : m_instances) {
        if (window.get() == &form || name == route.target)
            continue;
        const auto hidden = std::find(m_hiddenLast.begin(), m_hiddenLast.end(), window.get());
        if (hidden - m_hiddenLast.begin() >= kFormsKeptWhole)
            window->releaseWindow();
    }
    runRouteSteps(route, [&] { hide(form); }, [&] { show(route.target); }, [&] { end(); });
}

void FormTable::windowManagerChanged()
{
    m_frameGuess = QMargins();
    for (const auto& [name, window] : m_instances) {
        // A minimised form is off the display on purpose.
        if (!window->isVisible() || window->isMinimized() || !window->windowHandle())
            continue;
        if (!m_desktop->isMapped(*window->windowHandle()))
            m_desktop->map(*window->windowHandle());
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
    for (const auto& [name, window] : m_instances) {
        if (window.get() != form && window->isVisible())
            othersOnScreen = true;
    }
    if (!othersOnScreen) {
        end();
        return;
    }
    const auto it = m_instances.find(form->description().name);
    if (it == m_instances.end() || it->second.get() != form)
        return;
    // The window is still inside its own close handling: it goes once that
    // has returned.
    std::erase(m_hiddenLast, form);
    it->second.release()->deleteLater();
    m_instances.erase(it);
}

}  // namespace vellimor
