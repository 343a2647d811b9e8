// The names of the eighty forms and their window captions, known from the
// first step whether or not a form's description has been written yet.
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
