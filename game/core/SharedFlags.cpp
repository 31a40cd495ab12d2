#include "game/core/SharedFlags.h"

namespace game {

// Filled in with the flag list.
void resetSharedFlags() {}
void registerSharedFlags() {}

}  // namespace game
