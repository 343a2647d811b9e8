// SPDX-License-Identifier: MIT
#include "vellimor.h"

#include "questionnaire/questionnaire.h"
#include "screens/homemenu.h"
#include "starsigns/starsigns.h"
#include "zodiac/zodiac.h"

#include <array>

namespace vellimor {

std::span<const FormSet> programFormSets()
{
    static const std::array sets{
        homeMenu(),
        questionnaire::questions(),
        questionnaire::results(),
        starsigns::formSet(),
        zodiac::formSet(),
    };
    return sets;
}

const Catalogue& programCatalogue()
{
    static const Catalogue catalogue(programFormSets());
    return catalogue;
}

}  // namespace vellimor
