// The set's sound: the kind the mission file names picks the loop; a file
// that names none leaves it to the set's pieces, as before the key existed.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/misc/SetAmbience.h"

namespace {

// The pieces in the first two rows point elsewhere on purpose: "park" comes with containers and
// "street" with sandbags and a booth, so a pick made from the pieces would fail there. Only the
// two rows with an empty set test that pick.
TEST(SetAmbienceChoice, TheNamedKindPicksTheLoopAndNoneLeavesItToThePieces) {
    struct Case {
        const char* set;
        std::vector<const char*> pieces;
        const char* clip;
    } cases[] = {
        {"park", {"House1", "Container1", "Container2", "Container3"}, "ambiencePark"},
        {"street", {"Sandbags1", "Sandbags2", "BoothLeft", "GateLeft"}, "ambienceStreet"},
        {"yard", {"House1"}, "ambienceYard"},
        {"siege", {"House1"}, "ambienceSiege"},
        {"", {"House1", "Container1", "Container2", "Barrel1"}, "ambienceYard"},
        {"", {"House1", "Bollards", "Hydrant", "RoofCistern", "PowerPole"}, "ambienceStreet"},
    };
    for (const Case& c : cases) {
        engine::Time::reset();
        engine::Runtime rt;
        // The builder holds c by reference. That is sound because loadScene runs within the same
        // pass of the loop.
        rt.scenes().addScene(0, "Set", [&](engine::Scene& s) {
            for (const char* name : c.pieces) s.create(name);
            engine::Object& player = s.create("Player");
            auto& ambience = player.add<game::SetAmbience>();
            ambience.source = &player.add<engine::AudioSource>();
            // The source and the set are both filled in while the scene is built, ahead of the
            // first frame.
            ambience.set = c.set;
        });
        rt.scenes().loadScene(0);
        rt.frame(1.f / 60);
        auto* source = rt.scenes().active()->findComponents<engine::AudioSource>()[0];
        // An assert, since the next check dereferences the clip; a failure here ends the test with
        // the later rows untried.
        ASSERT_TRUE(source->clip) << c.set;
        EXPECT_EQ(source->clip->name, c.clip) << "'" << c.set << "'";
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying()) << c.set;
    }
}

}  // namespace
