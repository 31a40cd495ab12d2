#pragma once
// The sound of the place under the mission: the town's traffic and birds,
// the wind and machines of a yard, the wind and far sirens of a town under
// guard, or the birds, leaves and fountain of a park. The mission file names
// the set's kind; a file that names none is judged by what the set is made
// of when the mission starts (the names of its props). The loop plays
// quietly on its own source.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class SetAmbience : public engine::Component {
    SNIPER_COMPONENT(SetAmbience)
public:
    static constexpr float kVolume = 0.35f;
    engine::Ref<engine::AudioSource> source;
    std::string set;  // "street", "yard", "siege", "park"; empty: judged by the set's pieces

    void start() override;
    void reflect(engine::Members& m) override;

    // The ambience clip for a set whose objects have these names:
    // "ambienceYard", "ambienceSiege" or "ambienceStreet".
    static std::string clipFor(const std::vector<std::string_view>& names);
    // The clip of a named kind of set ("park" -> "ambiencePark").
    static std::string clipOf(std::string_view set);
};

}  // namespace game
