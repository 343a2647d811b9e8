// The form table: one instance per form name, created from its description
// the first time a navigation step names it and kept until the program ends.
// It runs the navigation steps (show, hide, end) and the Click routes made
// of them; FormWindow reports presses and closes here.
#pragma once

#include "catalogue.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace vellimor {

class FormWindow;

class FormTable {
public:
    explicit FormTable(const Catalogue& catalogue);
    ~FormTable();
    FormTable(const FormTable&) = delete;
    FormTable& operator=(const FormTable&) = delete;

    // The named form's instance, built first if it is absent. A name without
    // a description stops the program with the toolkit's error report.
    FormWindow* instance(std::string_view name);
    // The named form's instance if it exists, else nullptr.
    FormWindow* existing(std::string_view name) const;
    // Every instance that exists.
    std::vector<FormWindow*> instances() const;

    // The navigation steps.
    void show(std::string_view name);
    void hide(FormWindow& form);
    void end();

    // Runs the route bound to the pressed button, if it has one.
    void click(FormWindow& form, const CommandButton& button);

    bool hasEnded() const { return m_ended; }

private:
    void closed(FormWindow& form);

    const Catalogue& m_catalogue;
    double m_dpi;
    std::map<std::string_view, std::unique_ptr<FormWindow>, std::less<>> m_instances;
    bool m_ended = false;
};

}  // namespace vellimor
