// The mission file loader: every shipped file loads and means what the
// missions need; a bad file is refused with its name, line and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/mission/MissionCompletionScript.h"
#include "scenes/MissionData.h"
#include "tests/unit/support/TestData.h"

namespace {

using scenes::parseMission;

const char* kMinimal = R"(number = 5
[player]
position = [0, 10, -30]
[[person]]
name = "mission5Char"
position = [2, 0, 14]
state = "running"
destination = [2, 0, 44]
[person.path]
waypoints = [[2, 0, 14], [2, 0, 44]]
)";

TEST(MissionData, ShippedFilesLoadAndNameEveryObjectiveTarget) {
    std::string root = scenes::findDataRoot();
    ASSERT_FALSE(root.empty()) << "no data folder: SNIPER_DATA_DIR is unset";
    ASSERT_TRUE(testutil::missionDataFound());
    std::vector<int> shipped;
    for (int n = 1; n <= 30; n++) {
        if (!std::filesystem::exists(scenes::missionFilePath(n))) continue;
        std::string error;
        auto m = scenes::loadMission(scenes::missionFilePath(n), error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->number, n);
        for (auto& name : game::MissionCompletionScript::requiredTargets(n))
            EXPECT_TRUE(m->person(name)) << name;
        shipped.push_back(n);
    }
    for (int n : {1, 3, 4, 5, 13, 30})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), n), shipped.end())
            << "mission " << n << " has no file";
}

TEST(MissionData, ShippedMissionsCarryWhatTheirRulesNeed) {
    std::string error;
    auto m4 = scenes::loadMission(scenes::missionFilePath(4), error);
    ASSERT_TRUE(m4) << error;
    ASSERT_EQ(m4->bombs.size(), 1u);
    EXPECT_EQ(m4->bombs[0].carrier, "mission4Char");
    EXPECT_TRUE(m4->wtf);
    EXPECT_FALSE(m4->bombs[0].carried);
    // The bombers of the later missions carry their bombs and stop at the alarm.
    for (int n : {24, 27, 29}) {
        auto m = scenes::loadMission(scenes::missionFilePath(n), error);
        ASSERT_TRUE(m) << error;
        ASSERT_FALSE(m->bombs.empty()) << n;
        for (auto& b : m->bombs) {
            EXPECT_TRUE(b.carried) << b.carrier;
            EXPECT_EQ(m->person(b.carrier)->soldierType, "stopper") << b.carrier;
        }
    }
    auto m13 = scenes::loadMission(scenes::missionFilePath(13), error);
    ASSERT_TRUE(m13) << error;
    ASSERT_EQ(m13->civilians.size(), 1u);
    EXPECT_EQ(m13->civilians[0].name, "civilian13_1");
    EXPECT_EQ(m13->civilians[0].currentState, "hostage");
    auto m30 = scenes::loadMission(scenes::missionFilePath(30), error);
    ASSERT_TRUE(m30) << error;
    ASSERT_TRUE(m30->bossCar);
    EXPECT_EQ(m30->bossCar->target, "mission30Char5");
    EXPECT_FALSE(m30->person("mission30Char5")->active);
}

TEST(MissionData, ReadsDefaultsAndOptionalPoints) {
    std::string error;
    auto m = parseMission(kMinimal, "05.toml", error);
    ASSERT_TRUE(m) << error;
    const auto& p = m->people.at(0);
    EXPECT_EQ(p.characterClass, 1);
    EXPECT_EQ(p.hitTag, "body");
    EXPECT_TRUE(p.active);
    ASSERT_TRUE(p.destination);
    EXPECT_FLOAT_EQ(p.destination->z, 44);
    EXPECT_FALSE(p.lookingDirection);
    EXPECT_EQ(p.path.waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(p.path.tangentLengths, 1);
    EXPECT_FLOAT_EQ(m->cinematic.panelEvent, 2.5f);
    EXPECT_EQ(m->weather, scenes::Weather::Noon);  // a file that names none is played at noon
    EXPECT_EQ(m->ambience, "");                    // and sounds as its pieces say
    std::string error2;
    std::string text = kMinimal;
    text.replace(text.find("number = 5"), 10, "number = 5\nambience = \"park\"");
    auto park = parseMission(text, "data/missions/05.toml", error2);
    ASSERT_TRUE(park) << error2;
    EXPECT_EQ(park->ambience, "park");
}

TEST(MissionData, EveryShippedMissionNamesItsWeather) {
    // The key is read from each file (not left to the default), and the four
    // kinds of light are all in the campaign.
    const std::pair<const char*, scenes::Weather> kinds[] = {{"morning", scenes::Weather::Morning},
                                                             {"noon", scenes::Weather::Noon},
                                                             {"overcast", scenes::Weather::Overcast},
                                                             {"dusk", scenes::Weather::Dusk}};
    std::set<scenes::Weather> seen;
    for (int n = 1; n <= 30; n++) {
        std::string error;
        auto m = scenes::loadMission(scenes::missionFilePath(n), error);
        ASSERT_TRUE(m) << error;
        std::ifstream in(scenes::missionFilePath(n));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool named = false;
        for (auto& [word, kind] : kinds)
            if (text.find("weather = \"" + std::string(word) + "\"") != std::string::npos) {
                EXPECT_EQ(m->weather, kind) << "mission " << n;
                named = true;
            }
        EXPECT_TRUE(named) << "mission " << n << " names no weather";
        EXPECT_NE(text.find("ambience = \"" + m->ambience + "\""), std::string::npos)
            << "mission " << n << " names no ambience";
        seen.insert(m->weather);
    }
    EXPECT_EQ(seen.size(), 4u);
}

// Each case replaces one line of the minimal file (or adds one) and names
// the line and the words the message must carry.
struct BadCase {
    const char* what;
    std::string text;
    int line;
    const char* says;
};

std::string replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(MissionData, BadFilesNameTheFileTheLineAndTheFault) {
    const std::string base = kMinimal;
    const BadCase cases[] = {
        {"syntax", replace(base, "position = [2, 0, 14]", "position = [2, 0, 14"), 7, "expected comma"},
        {"unknown key", replace(base, "state = \"running\"", "stat = \"running\""), 7, "unknown key 'stat'"},
        {"bad state", replace(base, "state = \"running\"", "state = \"sprinting\""), 7, "\"walking\""},
        {"short point", replace(base, "destination = [2, 0, 44]", "destination = [2, 44]"), 8, "[x, y, z]"},
        {"text for number", replace(base, "position = [2, 0, 14]", "position = [2, \"a\", 14]"), 6,
         "must be a number"},
        {"one waypoint", replace(base, "waypoints = [[2, 0, 14], [2, 0, 44]]", "waypoints = [[2, 0, 14]]"), 9,
         "two waypoints"},
        {"walker without path", replace(base, "[person.path]\nwaypoints = [[2, 0, 14], [2, 0, 44]]\n", ""), 4,
         "has no path"},
        {"destination off the path", replace(base, "destination = [2, 0, 44]", "destination = [3.5, 0, 44]"),
         4, "comes 1.5 m near it, the rule needs 1 m"},
        {"number out of range", replace(base, "number = 5", "number = 31"), 1, "1 to 30"},
        {"unknown weather", replace(base, "number = 5", "number = 5\nweather = \"fog\""), 2, "\"overcast\""},
        {"weather not a text", replace(base, "number = 5", "number = 5\nweather = 3"), 2, "text in quotes"},
        {"unknown ambience", replace(base, "number = 5", "number = 5\nambience = \"jungle\""), 2, "\"park\""},
        {"ambience not a text", replace(base, "number = 5", "number = 5\nambience = true"), 2,
         "text in quotes"},
        {"number far out of range", replace(base, "number = 5", "number = 4294967301"), 1, "whole number"},
        {"objective target missing", replace(base, "name = \"mission5Char\"", "name = \"thief\""), 1,
         "mission5Char"},
        {"no player", replace(base, "[player]\nposition = [0, 10, -30]\n", ""), 1, "[player]"},
        {"colour", base + "[[prop]]\nkind = \"box\"\nposition = [0, 0, 0]\ncolor = \"#12345\"\n", 14,
         "#rrggbb"},
        {"flat prop", base + "[[prop]]\nkind = \"house\"\nposition = [0, 0, 0]\nsize = [4, 0, 4]\n", 14,
         "above 0"},
        {"civilian name",
         base + "[[civilian]]\nname = \"civilian5_2\"\nposition = [0, 0, 0]\n[civilian.path]\nwaypoints = "
                "[[0, 0, "
                "0], [1, 0, 0]]\n",
         11, "civilian5_1"},
        {"bomb carrier unknown", base + "[[bomb]]\ncarrier = \"nobody\"\ncrate = [0, 0, 0]\n", 11, "nobody"},
        {"carried bomb with a crate",
         base + "[[bomb]]\ncarrier = \"mission5Char\"\ncarried = true\ncrate = [0, 0, 0]\n", 14,
         "leave out 'crate'"},
        {"carrier who walks on past his spot",
         replace(replace(base, "number = 5", "number = 24"), "mission5Char", "mission24Char") +
             "[[bomb]]\ncarrier = \"mission24Char\"\ncarried = true\n",
         4, "never stop"},
        {"boss car passenger visible",
         base + "[bossCar]\nposition = [0, 0, 0]\nstop = [0, 0, 9]\ntarget = \"mission5Char\"\n", 4,
         "active = false"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto m = parseMission(c.text, "data/missions/05.toml", error);
        EXPECT_FALSE(m) << c.what;
        std::string where = "data/missions/05.toml:" + std::to_string(c.line) + ":";
        EXPECT_EQ(error.rfind(where, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(MissionData, MissingFileIsReportedByPath) {
    std::string error;
    EXPECT_FALSE(scenes::loadMission("/nonexistent/07.toml", error));
    EXPECT_EQ(error.rfind("/nonexistent/07.toml:0:", 0), 0u) << error;
}

}  // namespace
