#include "game/mission/MissionCompletionScript.h"

#include "engine/prefs/Prefs.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"

namespace game {

namespace {

// References per mission, index = mission - 1. Mission 30 has five, of which
// the rule needs four.
constexpr int kReferenceCount[30] = {1, 1, 3, 1, 1, 3, 2, 3, 1, 3, 1, 2, 3, 2, 2,
                                     1, 1, 2, 2, 1, 2, 2, 3, 1, 2, 2, 2, 3, 3, 5};

}  // namespace

MissionCompletionScript::MissionCompletionScript() {
    for (int n = 1; n <= 30; n++)
        for (auto& name : referenceNames(n)) slots_.push_back({name, {}});
}

std::vector<std::string> MissionCompletionScript::referenceNames(int n) {
    if (n < 1 || n > 30) return {};
    const std::string base = "mission" + std::to_string(n) + "Char";
    int count = kReferenceCount[n - 1];
    if (count == 1) return {base};
    std::vector<std::string> names;
    for (int k = 1; k <= count; k++) names.push_back(base + std::to_string(k));
    return names;
}

std::vector<std::string> MissionCompletionScript::requiredTargets(int n) {
    auto names = referenceNames(n);
    if (n == 30) std::erase(names, "mission30Char4");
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

void MissionCompletionScript::update() {
    if (!ruleHolds(engine::Prefs::getInt("currentmission"))) return;
    General::complete = true;
    General::damageOff = true;
}

void MissionCompletionScript::reflect(engine::Members& m) {
    for (auto& s : slots_) m.field(s.name, s.ref);
}

}  // namespace game
