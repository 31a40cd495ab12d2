#pragma once
// The success rule of every mission: the mission is won when each of its
// listed people is dead (and no bomb has gone off).
// Each reference carries the name of the person it points at
// (`mission3Char1`); mission 30 also has `mission30Char4`, which its rule
// leaves out.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/characters/CharacterGenericHandler.h"

namespace game {

class MissionCompletionScript : public engine::Component {
    SNIPER_COMPONENT(MissionCompletionScript)
public:
    MissionCompletionScript();

    // Every reference name of mission n, in order ("mission3Char1" ...); empty outside 1..30.
    static std::vector<std::string> referenceNames(int n);
    // The names whose deaths the rule of mission n needs.
    static std::vector<std::string> requiredTargets(int n);

    // The reference of that name, or null when there is none.
    engine::Ref<CharacterGenericHandler>* reference(std::string_view name);
    // Does the rule of mission n hold now?
    bool ruleHolds(int n);

    // Judged after everyone's frame: a loss decided in the same frame as the
    // last kill (a civilian shot with it) comes first and stands.
    unsigned ticks() const override { return kLateUpdate; }
    void lateUpdate() override;
    void reflect(engine::Members& m) override;

private:
    struct Slot {
        std::string name;
        engine::Ref<CharacterGenericHandler> ref;
    };
    std::vector<Slot> slots_;  // every mission's references, in mission order; never resized
};

}  // namespace game
