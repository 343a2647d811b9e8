// SPDX-License-Identifier: MIT
#include "catalogue.h"


namespace vellimor {

Catalogue::Catalogue(std::span<const Subsystem> subsystems)
{
    for (const Subsystem& subsystem : subsystems) {
        for (const Form& form : subsystem.forms)
            m_forms.push_back(&form);
        for (const Route& route : subsystem.routes)
            m_routes.push_back(&route);
    }
}

const Form* Catalogue::form(std::string_view name) const
{
    for (const Form* form : m_forms) {
        if (form->name == name)
            return form;
    }
    return nullptr;
}

const Route* Catalogue::route(std::string_view form, std::string_view control) const
{
    for (const Route* route : m_routes) {
        if (route->form == form && route->control == control)
            return route;
    }
    return nullptr;
}

}  // namespace vellimor
