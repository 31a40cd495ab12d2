#pragma once
// Messages for the developer and the player's log (stderr). Game rules stay
// silent; only the edges (files, settings, scripts, devices) speak.
#include <string>

namespace engine {

void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);
// When true, info messages are dropped (headless runs keep stderr for problems).
void setQuietLog(bool quiet);

}  // namespace engine
