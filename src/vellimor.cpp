// SPDX-License-Identifier: MIT
#include "vellimor.h"

#include "questionnaire/questionnaire.h"
#include "screens/homemenu.h"
#include "starsigns/starsigns.h"
#include "zodiac/zodiac.h"

#include <array>

namespace vellimor {

std::span<const Subsystem> programSubsystems()
{
    static const std::array subsystems{
        homeMenu(),
        questionnaire::questions(),
        questionnaire::results(),
        starsigns::subsystem(),
        zodiac::subsystem(),
    };
    return subsystems;
}

const Catalogue& programCatalogue()
{
    static const Catalogue catalogue(programSubsystems());
    return catalogue;
}

}  // namespace vellimor
