// SPDX-License-Identifier: MIT
// The eighty forms of the program with their window captions: the tests'
// own reference list, written down apart from the program's descriptions so
// that a form missing from the catalogue, or a caption changed in it, shows.
#pragma once

#include <span>
#include <string_view>

namespace vellimor::test {

struct FormName {
    std::string_view name;
    std::string_view caption;
};

// All eighty, in the order of the subsystems.
std::span<const FormName> formNames();
// The entry of the named form (the case of the first letter counts), or
// nullptr.
const FormName* findFormName(std::string_view name);

}  // namespace vellimor::test
