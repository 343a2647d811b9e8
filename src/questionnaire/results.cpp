#include "questionnaire.h"

namespace vellimor::questionnaire {

// FIXME: not described yet.
Subsystem results()
{
    return Subsystem{"results", {}, {}};
}

}  // namespace vellimor::questionnaire
