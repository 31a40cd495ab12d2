#include "scenes/ScriptHooks.h"

#include "engine/app/FrameDriver.h"
#include "scenes/Game.h"

namespace scenes {

engine::ScriptHooks scriptHooks() {
    engine::ScriptHooks h;
    h.launch = [](engine::Runtime& rt) { launch(rt, LaunchOptions{}); };
    // No view can aim until the mission scene carries one.
    h.aim = [](engine::Object&, const std::string&) { return false; };
    h.aimOff = [] {};
    h.aimed = [](engine::Object&) { return false; };
    return h;
}

}  // namespace scenes
