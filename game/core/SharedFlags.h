#pragma once
// The shared flags: process-wide values owned by one component class each
// (`General::complete`), through which components talk. They keep their
// values across scene loads; resetSharedFlags() restores every one to its
// process-start value (a process start and every test fixture call it).
namespace game {

void resetSharedFlags();
// Makes every flag reachable by name ("General.complete") for scripts.
void registerSharedFlags();

}  // namespace game
