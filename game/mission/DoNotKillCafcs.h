#pragma once
// A civilian who must survive: walks, runs, idles or kneels as a hostage;
// runs once the alarm is raised; leaves the scene at its safe point. Shot
// ("pedestrian" collider), the mission fails and a dead body takes its place.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class DoNotKillCafcs : public engine::Component {
    SNIPER_COMPONENT(DoNotKillCafcs)
public:
    static constexpr float kSafeDistance = 3;  // metres from `destination` at which the civilian leaves
    static constexpr float kFade = 0.25f;      // seconds of every cross-fade
    static constexpr float kWalkSpeed = 1, kRunSpeed = 2;  // path speeds, m/s

    engine::Ref<engine::Animation> thisAnim;   // walk, run, idle and kneel clips
    engine::Ref<engine::Component> thisMover;  // the path follower
    bool dead = false;                         // set by a shot at a "pedestrian" collider of this civilian
    std::string currentState = "walking";      // "walking", "running", "idle", "hostage"; "dead" after death
    std::string ralaventRagdoll;               // template of the dead body
    bool once = false;                         // death handled
    engine::Ref<engine::Object> destination;   // safe point (optional)
    float distance = 0;                        // to `destination`

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    void leaveAtSafePoint();
    void behave();
    void die();
    void crossFade(const char* clip);
};

}  // namespace game
