#include "questionnaire.h"

namespace vellimor::questionnaire {

// FIXME: not described yet.
Subsystem questions()
{
    return Subsystem{"questions", {}, {}};
}

}  // namespace vellimor::questionnaire
