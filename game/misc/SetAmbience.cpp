#include "game/misc/SetAmbience.h"

#include <cctype>

#include "engine/audio/SoundBank.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

bool has(std::string_view name, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (name.find(w) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// A few pieces of a kind make the place: containers, drums and boilers a
// yard, sandbags, booths and gates a town under guard. A street with a
// barricade or a parked police car is still a street.
std::string SetAmbience::clipFor(const std::vector<std::string_view>& names) {
    constexpr int kEnough = 3;
    int yard = 0, siege = 0;
    for (std::string_view n : names) {
        if (has(n, {"Boiler", "Container", "Tank", "Drum", "Barrel", "Pallet", "Crate", "Pipe"})) yard++;
        if (has(n, {"Sandbag", "Booth", "Gate", "Watchtower", "Checkpoint"})) siege++;
    }
    if (yard < kEnough && siege < kEnough) return "ambienceStreet";
    return yard >= siege ? "ambienceYard" : "ambienceSiege";
}

std::string SetAmbience::clipOf(std::string_view set) {
    std::string clip = "ambience" + std::string(set);
    if (!set.empty()) clip[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(clip[8])));
    return clip;
}

void SetAmbience::start() {
    if (!source) return;
    std::string clip = clipOf(set);
    if (set.empty()) {
        std::vector<std::string_view> names;
        for (const auto& o : scene().objects())
            if (o) names.push_back(o->name);
        clip = clipFor(names);
    }
    source->clip = engine::SoundBank::get(clip);
    source->loop = true;
    source->volume = kVolume;
    source->play();
}

void SetAmbience::reflect(engine::Members& m) {
    m.field("source", source);
    m.field("set", set);
}

}  // namespace game
