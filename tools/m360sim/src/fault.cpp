/*
 * Names the four fault kinds under which the module still handles the request.
 */
#include "m360sim/fault.h"

namespace m360sim {

bool FaultLetsModuleAct(FaultKind kind) {
    return kind == FaultKind::Late || kind == FaultKind::Silent || kind == FaultKind::Drip || kind == FaultKind::Twice;
}

} // namespace m360sim
