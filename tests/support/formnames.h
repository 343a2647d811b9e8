// The names of the eighty forms and their window captions, as the tests'
// own reference: the program's descriptions are checked against it.
#pragma once

#include <span>
#include <string_view>

namespace vellimor {

struct FormName {
    std::string_view name;
    std::string_view caption;
};

std::span<const FormName> formNames();
const FormName* findFormName(std::string_view name);

}  // namespace vellimor
