// SPDX-License-Identifier: MIT
#include "catalogue.h"

#include <algorithm>

namespace vellimor {

std::vector<const CommandButton*> buttonsInTabOrder(const Form& form)
{
    std::vector<const CommandButton*> buttons;
    for (const CommandButton& button : form.buttons)
        buttons.push_back(&button);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const CommandButton* a, const CommandButton* b) { return a->tabIndex < b->tabIndex; });
    return buttons;
}

Catalogue::Catalogue(std::span<const FormSet> sets)
{
    for (const FormSet& set : sets) {
        for (const Form& form : set.forms)
            m_forms.push_back(&form);
        for (const Route& route : set.routes)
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
