// The catalogue: every form description and Click route of the program,
// gathered from the subsystems, with look-up by name.
#pragma once

#include "model.h"

#include <span>
#include <string_view>
#include <vector>

namespace vellimor {

class Catalogue {
public:
    explicit Catalogue(std::span<const Subsystem> subsystems);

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

// The program's own catalogue: the home menu and the three amusements.
const Catalogue& programCatalogue();

// The subsystems that make up the program, in building order.
std::span<const Subsystem> programSubsystems();

}  // namespace vellimor
