#pragma once
// The game's own way out: the start screen's "leave the game" asks the host to
// end the process, as a phone app would finish its activity. The main loop
// sees the request after the frame in which it was made, flushes the store and
// returns; a scripted session sees its process end there.
namespace engine {

void requestAppExit();
bool appExitRequested();
// Back to "no request" (a new process, or a script's next launch).
void clearAppExit();

}  // namespace engine
