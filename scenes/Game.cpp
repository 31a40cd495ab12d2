#include "scenes/Game.h"

#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "scenes/SceneList.h"

namespace scenes {

void launch(engine::Runtime& rt, const LaunchOptions& o) {
    engine::Time::reset();
    engine::Input::reset();
    engine::Random::seed(o.seed);
    game::resetSharedFlags();
    game::registerSharedFlags();
    registerSceneList(rt.scenes());
    rt.scenes().loadScene("StartGame");
}

}  // namespace scenes
