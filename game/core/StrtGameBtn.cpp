/*
 * Wires the button on its own object to a click that asks for the advert, if an `AD` instance
 * exists, and then loads the loading scene.
 */
#include "game/core/StrtGameBtn.h"

#include "engine/app/Runtime.h"
#include "engine/scene/Object.h"
#include "game/ads/AD.h"

namespace game {

namespace {
constexpr int kLoadingScene = 1;

void startGame() {
    if (AD* ad = AD::instance()) ad->StartAD();
    engine::Runtime::current().scenes().loadScene(kLoadingScene);
}
}  // namespace

const std::function<void()>& StrtGameBtn::clickHandler() {
    // Holds a free function that captures no component, so the handler stays valid after the scene
    // that added it is gone.
    static const std::function<void()> handler = startGame;
    return handler;
}

void StrtGameBtn::start() {
    btn = engine::Ref<engine::Button>(object().get<engine::Button>());
    if (btn) btn->addListener(clickHandler());
}

void StrtGameBtn::reflect(engine::Members& m) {
    m.field("btn", btn);
}

}  // namespace game
