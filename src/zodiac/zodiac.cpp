#include "zodiac.h"

namespace vellimor::zodiac {

// FIXME: the forms of this subsystem are not described yet.
Subsystem subsystem()
{
    return Subsystem{"zodiac", {}, {}};
}

}  // namespace vellimor::zodiac
