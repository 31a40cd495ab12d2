#include "game/mission/MissionCompletionScript.h"

#include "engine/prefs/Prefs.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"
#include "game/mission/MissionRules.h"

namespace game {

MissionCompletionScript::MissionCompletionScript() {
    for (int n = 1; n <= kMissionCount; n++)
        for (auto& name : referenceNames(n)) slots_.push_back({name, {}});
}

std::vector<std::string> MissionCompletionScript::referenceNames(int n) {
    const MissionRules* r = missionRules(n);
    if (!r) return {};
    const std::string base = "mission" + std::to_string(n) + "Char";
    int count = r->references;
    if (count == 1) return {base};
    std::vector<std::string> names;
    for (int k = 1; k <= count; k++) names.push_back(base + std::to_string(k));
    return names;
}

std::vector<std::string> MissionCompletionScript::requiredTargets(int n) {
    auto names = referenceNames(n);
    const MissionRules* r = missionRules(n);
    if (r && r->notRequired > 0)
        std::erase(names, "mission" + std::to_string(n) + "Char" + std::to_string(r->notRequired));
    return names;
}

engine::Ref<CharacterGenericHandler>* MissionCompletionScript::reference(std::string_view name) {
    for (auto& s : slots_)
        if (s.name == name) return &s.ref;
    return nullptr;
}

bool MissionCompletionScript::ruleHolds(int n) {
    auto names = requiredTargets(n);
    if (names.empty()) return false;
    // A bomb that went off loses the mission in every mission, and the carrier
    // it killed is no kill of the player's: nothing is won after it.
    if (Mission4::explode) return false;
    for (auto& name : names) {
        auto* r = reference(name);
        // An unset reference cannot be dead: the mission is not won by it.
        if (!r || !*r || !(*r)->dead) return false;
    }
    return true;
}

void MissionCompletionScript::lateUpdate() {
    if (!ruleHolds(engine::Prefs::getInt("currentmission"))) return;
    if (MissionOutcome::win()) General::damageOff = true;
}

void MissionCompletionScript::reflect(engine::Members& m) {
    for (auto& s : slots_) m.field(s.name, s.ref);
}

}  // namespace game
