#pragma once
// What scripted sessions borrow from the game: how a process starts, and the
// scripted marksman that aims the active view at a person.
#include "engine/app/ScriptRunner.h"

namespace scenes {

engine::ScriptHooks scriptHooks();

}  // namespace scenes
