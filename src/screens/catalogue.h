// SPDX-License-Identifier: MIT
// The catalogue: the form descriptions and Click routes of the program's
// form sets, gathered in one place, with look-up by name. The screen layer
// knows no subsystem: whoever composes the program hands it a catalogue.
#pragma once

#include "model.h"

#include <span>
#include <string_view>
#include <vector>

namespace vellimor {

class Catalogue {
public:
    explicit Catalogue(std::span<const FormSet> sets);

    // The description of the named form, or nullptr if none is described.
    const Form* form(std::string_view name) const;
    // The route bound to a button, or nullptr if the button has none.
    const Route* route(std::string_view form, std::string_view control) const;

    const std::vector<const Form*>& forms() const { return m_forms; }
    const std::vector<const Route*>& routes() const { return m_routes; }

private:
    std::vector<const Form*> m_forms;
    std::vector<const Route*> m_routes;
};

// A form's buttons in the order Tab goes through them: by tab index, ties
// in description order.
std::vector<const CommandButton*> buttonsInTabOrder(const Form& form);

}  // namespace vellimor
