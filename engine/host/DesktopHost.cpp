/*
 * Records each host call with its frame number and answers rewarded videos later. A call for such
 * a video only raises a counter; tick then works it off by looking up the configured object and
 * operation by name in the live scenes.
 */
#include "engine/host/DesktopHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Members.h"
#include "engine/time/Time.h"

namespace engine {

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    appendToLog("frame " + std::to_string(Time::frameCount()) + " (host started)");
}

void DesktopHost::call(const std::string& method) {
    calls_.push_back({method, Time::frameCount()});
    appendToLog("frame " + std::to_string(Time::frameCount()) + " " + method);
    if (method == kRewardedVideoMethod) pendingCallBacks_++;
}

void DesktopHost::tick() {
    // A call back that finds no receiver is dropped, as a message sent to a
    // missing object would be.
    while (pendingCallBacks_ > 0) {
        // Lowered before the call back runs, so an operation that requests another video raises
        // the count afresh and the loop serves that one in the same tick.
        pendingCallBacks_--;
        callBack();
    }
}

bool DesktopHost::callBack() {
    if (!options_.scenes || options_.callbackObject.empty()) return false;
    for (Scene* scene : options_.scenes->liveScenes()) {
        Object* target = scene->find(options_.callbackObject);
        // An object without the operation does not end the search either: the remaining scenes are
        // still tried, and the first match wins.
        if (!target) continue;
        for (auto& c : target->components()) {
            if (auto* op = c->members().findOp(options_.callbackOperation)) {
                appendToLog("frame " + std::to_string(Time::frameCount()) + " call back " +
                            options_.callbackObject + "." + options_.callbackOperation);
                op->call("");
                return true;
            }
        }
    }
    return false;
}

void DesktopHost::appendToLog(const std::string& line) const {
    if (options_.logPath.empty()) return;
    // Opened and closed for each line, so a line is written out before the game goes on. A file
    // that cannot be opened is silently skipped.
    std::ofstream out(options_.logPath, std::ios::app);
    if (out) out << line << '\n';
}

std::string hostLogPath(const std::string& prefsPath) {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("SNIPER_HOST_LOG"); env && *env) return env;
    if (prefsPath.empty()) return {};
    return (std::filesystem::path(prefsPath).parent_path() / "host-calls.log").string();
}

}  // namespace engine
