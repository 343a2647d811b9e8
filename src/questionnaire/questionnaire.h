// SPDX-License-Identifier: MIT
// The personality test: the question forms with their remark forms and the
// result table (questions), and the personality and money-fortune results
// (results).
#pragma once

#include "screens/model.h"

namespace vellimor::questionnaire {

// Form0 to Form36 and Form128 to Form131 with their routes.
FormSet questions();
// Form57 to Form64 and Form37 to Form40 with their routes.
FormSet results();

}  // namespace vellimor::questionnaire
