/*
 * Holds a process-wide flag that one call raises, another reads and a third lowers.
 */
#include "engine/host/AppExit.h"

namespace engine {

namespace {
bool requested = false;  // game thread only
}

void requestAppExit() {
    requested = true;
}

bool appExitRequested() {
    return requested;
}

void clearAppExit() {
    requested = false;
}

}  // namespace engine
