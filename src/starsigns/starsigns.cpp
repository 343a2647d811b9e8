#include "starsigns.h"

namespace vellimor::starsigns {

// FIXME: the forms of this subsystem are not described yet.
Subsystem subsystem()
{
    return Subsystem{"starsigns", {}, {}};
}

}  // namespace vellimor::starsigns
