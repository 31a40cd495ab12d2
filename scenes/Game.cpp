#include "scenes/Game.h"

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/ads/AD.h"
#include "game/core/SharedFlags.h"
#include "scenes/SceneList.h"

namespace scenes {

namespace {

// The host of a desktop process: records the ad calls, logs them beside the
// store, and grants rewarded videos by calling the bridge object back.
void installDesktopHost(engine::Runtime& rt) {
    engine::DesktopHost::Options o;
    o.scenes = &rt.scenes();
    o.callbackObject = std::string(game::AD::kBridgeObjectName);
    auto* sqlite = dynamic_cast<engine::SqlitePrefs*>(&engine::Prefs::store());
    o.logPath = engine::hostLogPath(sqlite ? sqlite->path() : std::string());
    engine::setHostBridge(std::make_unique<engine::DesktopHost>(std::move(o)));
}

}  // namespace

void resetProcessState(uint32_t seed) {
    engine::Time::reset();
    engine::Input::reset();
    engine::Audio::reset();
    engine::Random::seed(seed);
    game::resetSharedFlags();
}

void launch(engine::Runtime& rt, const LaunchOptions& o) {
    resetProcessState(o.seed);
    game::registerSharedFlags();
    installDesktopHost(rt);
    // Store and web pages open in the desktop's browser only when a player
    // plays; scripted sessions and tests record them instead.
    if (!o.headless) engine::setUrlOpener(std::make_unique<engine::SystemUrlOpener>());
    registerSceneList(rt.scenes());
    rt.scenes().loadScene("StartGame");
}

}  // namespace scenes
