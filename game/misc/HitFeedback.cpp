#include "game/misc/HitFeedback.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

void HitFeedback::look(int& dead, float& health) {
    if (rescan_ <= 0) {
        people_.clear();
        for (auto* c : scene().findComponents<CharacterGenericHandler>(true)) people_.emplace_back(c);
        rescan_ = kRescanTime;
    }
    dead = 0;
    health = 0;
    for (const auto& ref : people_) {
        const CharacterGenericHandler* c = ref.get();
        if (!c) continue;
        if (c->dead)
            ++dead;
        else
            health += std::max(0.f, c->health);
    }
}

void HitFeedback::start() {
    look(dead_, health_);
    if (marker) marker->setActive(false);
    if (confirm) confirm->setActive(false);
}

void HitFeedback::update() {
    int dead = 0;
    float health = 0;
    look(dead, health);
    if (dead > dead_) {
        markerLeft_ = kMarkerTime;
        confirmLeft_ = kKillTime;
    } else if (health < health_ - 1e-3f) {
        markerLeft_ = kMarkerTime;
    }
    dead_ = dead;
    health_ = health;
    float dt = engine::Time::unscaledDeltaTime();
    rescan_ -= dt;
    markerLeft_ = std::max(0.f, markerLeft_ - dt);
    confirmLeft_ = std::max(0.f, confirmLeft_ - dt);
    if (marker && marker->activeSelf() != (markerLeft_ > 0)) marker->setActive(markerLeft_ > 0);
    if (confirm && confirm->activeSelf() != (confirmLeft_ > 0)) confirm->setActive(confirmLeft_ > 0);
}

void HitFeedback::reflect(engine::Members& m) {
    m.field("marker", marker);
    m.field("confirm", confirm);
}

}  // namespace game
