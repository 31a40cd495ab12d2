// Where a shot went, in the window, as the player finds it: on missions 1,
// 13 and 30 a miss a little wide of a target and then a hit, and first on
// mission 1 a shot into a parked car's metal, each seen through the scope
// before the shot, from the post right after it (the scope closes by itself)
// and through the scope again on the same spot. The pictures go to
// $SNIPER_SCREENSHOT_DIR and are checked lightly: not blank, and round the
// cross-hair the view through the scope afterwards is not the view before
// (the hole, the dust, the fallen target and its blood, the bright nick).
// The car's sparks live under a second, so its picture from the post is
// taken as soon as the scope is down, while they still fly.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/window/Pictures.h"

namespace {

using namespace windowtest;

constexpr int kWidth = 1920, kHeight = 1080;

struct ShotMission {
    int number;
    std::string before;  // script lines from the mission's start to the target in view
    std::string target;
    bool bulletCamera;  // the hit is the last target's: the bullet camera takes it
    std::string metal;  // a metal prop seen from the post, shot first ("": none)
};

void PrintTo(const ShotMission& m, std::ostream* os) {
    *os << "mission " << m.number;
}

std::string start(int n) {
    return "launch\npref set FirstTime int -1\npref set energy int 10\npref set currentmission int " +
           std::to_string(n) +
           "\nframes 1\nset flag MainMenuScript.leveltoload 1\nset flag Loading.once false\n"
           "press StrtGameBtn\nuntil scene MissionScene 10\nuntil active General.missionPanel true 10\n"
           "press General.missionStart\nuntil flag General.allowGameStart == true 5\nframes 5\n";
}

// Through the scope on the target, then (for a miss) a touch to its side.
std::string scopeOn(const std::string& target, bool wide) {
    std::string s = "until field Player_Controller.ready == true 10\naim " + target +
                    " body\nslider ZoomSlider 12\nwait 0.6\nexpect field Player_Controller.zoomed == true\n";
    if (wide) s += "aim off\naxis cam Horizontal 3\nframes 3\n";
    return s;
}

// The scope again after the bolt, on the spot the view was left at.
std::string scopeAgain(const std::string& id) {
    return "until field Player_Controller.ready == true 10\nslider ZoomSlider 12\nwait 0.6\n"
           "expect field Player_Controller.zoomed == true\nscreenshot " +
           id + "_scoped_after\nframes 1\n";
}

// A shot into metal: through the scope on the prop (a touch to the side of
// its middle, clear of the kerb's power pole), then from the post as soon as
// the scope is down, among the sparks, then the nick through the scope.
std::string metalShot(const std::string& id, const std::string& prop) {
    return "until field Player_Controller.ready == true 10\naim " + prop +
           "\nslider ZoomSlider 12\nwait 0.6\nexpect field Player_Controller.zoomed == true\naim off\n"
           "axis cam Horizontal -5\nframes 2\nscreenshot " +
           id +
           "_metal_before\nframes 1\npress FireButton\nwait 0.5\n"
           "expect field Player_Controller.zoomed == false\nscreenshot " +
           id + "_metal_post\nframes 1\n" + scopeAgain(id + "_metal");
}

std::string shotScript(const ShotMission& m) {
    const std::string id = "shot_m" + std::to_string(m.number);
    std::string s = start(m.number) + m.before;
    if (!m.metal.empty()) s += metalShot(id, m.metal);
    // The miss: the scope closes by itself; the dust shows from the post.
    s += scopeOn(m.target, true) + "screenshot " + id +
         "_miss_before\nframes 1\npress FireButton\nwait 0.5\n" +
         "expect field Player_Controller.zoomed == false\nexpect active MissMarker true\nscreenshot " + id +
         "_miss_post\nframes 1\n" + scopeAgain(id + "_miss");
    // The hit.
    s += scopeOn(m.target, false) + "screenshot " + id + "_hit_before\nframes 1\npress FireButton\n";
    if (m.bulletCamera)
        s += "until flag Action_Bullet.trueHit == true 120\naim off\nuntil field " + m.target +
             "/CharacterGenericHandler.dead == true 10\nuntil active HUD true 10\nframes 2\n";
    else
        s += "until field " + m.target + "/CharacterGenericHandler.dead == true 3\naim off\nwait 0.3\n";
    s += "expect active HitMarker true\nscreenshot " + id + "_hit_post\nframes 1\n" + scopeAgain(id + "_hit");
    return s;
}

class ShotPictures : public ::testing::TestWithParam<ShotMission> {};

TEST_P(ShotPictures, AMissAndAHitLeaveTheirMarkWhereTheyLanded) {
    const ShotMission& m = GetParam();
    const std::string id = "shot_m" + std::to_string(m.number);
    auto saved = playInWindow(shotScript(m), id, kWidth, kHeight, 20);  // a third fewer frames to draw
    std::map<std::string, Picture> p;
    for (const std::string& path : saved) p[std::filesystem::path(path).stem().string()] = load(path);
    std::vector<std::string> shots{"miss", "hit"};
    if (!m.metal.empty()) shots.push_back("metal");
    for (const std::string& shot : shots) {
        for (const char* when : {"_before", "_post", "_scoped_after"}) {
            const std::string name = id + "_" + shot + when;
            SCOPED_TRACE(name);
            ASSERT_TRUE(p.count(name));
            ASSERT_EQ(p[name].w, kWidth);
            ASSERT_EQ(p[name].h, kHeight);
            EXPECT_GT(colourCount(p[name]), 12) << "looks blank";
        }
        // Round the cross-hair, through the scope on the same spot: what the shot left.
        const engine::Rect middle{kWidth / 2 - 90.f, kHeight / 2 - 90.f, 180, 180};
        int changed =
            countChanged(p[id + "_" + shot + "_before"], p[id + "_" + shot + "_scoped_after"], middle, 40);
        EXPECT_GT(changed, 150) << shot << ": nothing to find where the shot went";
    }
}

std::string shootFirst(const std::vector<std::string>& targets) {
    std::string s;
    for (const auto& t : targets)
        s += "until field Player_Controller.ready == true 10\naim " + t +
             " body\nframes 3\npress FireButton\n" + "until field " + t +
             "/CharacterGenericHandler.dead == true 3\n";
    return s + "aim off\nslider ZoomSlider 30\nwait 0.5\n";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, ShotPictures,
    ::testing::Values(
        ShotMission{1,
                    "call TutorialScript.DraggingStop\nwait 3.2\nslider ZoomSlider 20\n"
                    "call TutorialScript.ZoomingStop\nwait 0.5\nslider ZoomSlider 30\nwait 0.5\n",
                    "mission1Char", true, "ParkedCar1"},
        ShotMission{13, "", "mission13Char1", false, ""},
        ShotMission{30, shootFirst({"mission30Char1"}), "mission30Char2", false, ""}),
    [](const auto& info) { return "Mission" + std::to_string(info.param.number); });

}  // namespace
