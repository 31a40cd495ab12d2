#pragma once
// What the HUD says about a shot once the player's view is back: a hit
// marker round the cross-hair where the shot went, and on a kill the
// confirmation under it. It lives under the HUD, so nothing of it shows over
// the bullet camera or the kill close-up: a kill seen there is confirmed the
// moment the HUD returns.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class CharacterGenericHandler;

class HitFeedback : public engine::Component {
    SNIPER_COMPONENT(HitFeedback)
public:
    static constexpr float kMarkerTime = 0.6f;  // real seconds a hit marker shows
    static constexpr float kKillTime = 1.4f;    // and a kill confirmation

    engine::Ref<engine::Object> marker;   // "HitMarker"
    engine::Ref<engine::Object> confirm;  // "KillConfirm"

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    // The people's state as last seen: how many are down, their health left.
    void look(int& dead, float& health);
    static constexpr float kRescanTime = 2;  // real seconds between looks for newly made people
    int dead_ = 0;
    float health_ = 0;
    float markerLeft_ = 0, confirmLeft_ = 0;
    // Walking a whole town's objects every frame costs; the people are
    // gathered once and again only now and then.
    std::vector<engine::Ref<CharacterGenericHandler>> people_;
    float rescan_ = 0;
};

}  // namespace game
