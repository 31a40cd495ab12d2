/*
 * Routes the player to the next scene: start settles the first-run defaults, turns the requested
 * number into a destination and starts a sequence that loads the matching scene. The sequence
 * writes `progress` each frame and `fixedUpdate` copies it to the bar. The static flags outlive
 * the component, so one pass can steer the next.
 */
#include "game/core/Loading.h"

#include <string>

#include "engine/app/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/core/FirstRunDefaults.h"
#include "game/menus/MainMenuScript.h"

namespace game {

namespace {
constexpr int kStartScreen = 0;
constexpr int kMission = 1;
constexpr int kMainMenu = 2;
}  // namespace

// `onceLevel` wins and then leaves `once` untouched. With `onceLevel` false and `once` true, a
// request for 1 gives 2 and clears `once`; the next request for 1 gives 1.
int Loading::chooseDestination(int destination) {
    if (onceLevel && destination != kMainMenu) {
        destination = kMission;
    } else if (once) {
        once = false;
        destination = kMainMenu;
    }
    // Written back so that a later pass without a new request starts from the place really chosen.
    MainMenuScript::leveltoload = destination;
    return destination;
}

const char* Loading::sceneForDestination(int destination) {
    switch (destination) {
        case kStartScreen:
            return "StartGame";
        case kMission:
            return "MissionScene";
        default:
            return "UI_MainMenu";
    }
}

void Loading::start() {
    // Must come before `chooseDestination`, which reads the `leveltoload` and `onceLevel` that the
    // defaults set.
    if (engine::Prefs::getInt("FirstTime") != -1) writeFirstRunDefaults();
    engine::Time::setTimeScale(1);
    int destination = chooseDestination(MainMenuScript::leveltoload);
    startSequence("LoadAsync", LoadAsync(destination));
    refillEmptyEnergy();
}

void Loading::fixedUpdate() {
    if (loadingBar) loadingBar->fillAmount = progress;
}

void Loading::reflect(engine::Members& m) {
    m.field("progress", progress);
    m.field("loadingBar", loadingBar);
    m.opWithArg("LoadAsync", [this](const std::string& arg) {
        int index = 0;
        try {
            // stoi accepts a leading number and ignores what follows, so "1x" loads 1. It throws
            // on text without a number and on a number outside int; both end in the catch.
            index = std::stoi(arg);
        } catch (...) {
            return;  // not a number: nothing to load
        }
        startSequence("LoadAsync", LoadAsync(index));
    });
}

engine::Sequence Loading::LoadAsync(int index) {
    // On the route from start the destination is already chosen by now, so the flag cannot divert
    // the load in progress.
    if (index == kStartScreen) once = true;  // the next pass opens the main menu
    auto load = engine::Runtime::current().scenes().loadSceneAsync(sceneForDestination(index));
    while (!load->isDone) {
        progress = load->progress;
        co_await engine::nextFrame();
    }
}

}  // namespace game
