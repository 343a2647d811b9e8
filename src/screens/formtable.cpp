#include "formtable.h"

#include "formnames.h"
#include "formwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace vellimor {

FormTable::FormTable(const Catalogue& catalogue)
    : m_catalogue(catalogue)
    , m_dpi(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0)
{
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
    if (FormWindow* window = existing(name))
        return window;
    const Form* form = m_catalogue.form(name);
    if (!form) {
        const QByteArray text(name.data(), qsizetype(name.size()));
        if (findFormName(name))
            qFatal("vellimor: form %s has no description", text.constData());
        qFatal("vellimor: there is no form named %s", text.constData());
    }
    auto window = std::make_unique<FormWindow>(*form, m_dpi);
    window->onClick = [this](FormWindow& owner, const CommandButton& button) { click(owner, button); };
    window->onClose = [this](FormWindow& owner) { closed(owner); };
    FormWindow* result = window.get();
    m_instances.emplace(form->name, std::move(window));
    return result;
}

void FormTable::show(std::string_view name)
{
    FormWindow* window = instance(name);
    if (!window->hasBeenShown())
        window->prepareFirstShow();
    window->show();
    // The offscreen platform has no stacking order to change (and says so
    // on every call).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
}

void FormTable::hide(FormWindow& form)
{
    form.hide();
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

void FormTable::click(FormWindow& form, const CommandButton& button)
{
    if (m_ended)
        return;
    const Route* route = m_catalogue.route(form.description().name, button.name);
    if (!route)
        return;
    runRouteSteps(*route, [&] { hide(form); }, [&] { show(route->target); }, [&] { end(); });
}

void FormTable::closed(FormWindow& form)
{
    // Closing a window closes it alone. When no other form of the program is
    // on screen, nothing could ever be pressed again, so the program ends,
    // as it does when the home menu is closed right after start-up.
    for (const auto& [name, window] : m_instances) {
        if (window.get() != &form && window->isVisible())
            return;
    }
    end();
}

}  // namespace vellimor
