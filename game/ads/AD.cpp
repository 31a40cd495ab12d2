/*
 * Forwards ad requests to the host by method name and keeps one AD object alive across scene
 * loads. While isPlaying is set, each physics step also runs a countdown that requests an ad when
 * it reaches zero. CallBack adds energy to the saved preferences.
 */
#include "game/ads/AD.h"

#include "engine/app/Runtime.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/Balance.h"

namespace game {
namespace {

// Holds a Ref, so instance() goes through get() rather than a raw pointer.
engine::Ref<AD>& theInstance() {
    static engine::Ref<AD> instance;
    return instance;
}

void callHost(const char* method) {
    engine::hostBridge().call(method);
}

}  // namespace

AD* AD::instance() {
    return theInstance().get();
}

void AD::awake() {
    // A later copy, such as one from a reloaded scene, destroys its own object and leaves the
    // first in place.
    if (instance() && instance() != this) {
        scene().destroy(&object());
        return;
    }
    theInstance() = engine::Ref<AD>(this);
    engine::Runtime::current().scenes().dontDestroyOnLoad(object());
}

void AD::fixedUpdate() {
    // While isPlaying is false the countdown keeps its remaining time.
    if (isPlaying) Show30YSAD();
}

void AD::reflect(engine::Members& m) {
    m.field("isPlaying", isPlaying);
    m.field("time", time);
    m.op("StartAD", [this] { StartAD(); });
    m.op("ButtonClickAD", [this] { ButtonClickAD(); });
    m.op("WinLoseAD", [this] { WinLoseAD(); });
    m.op("VideoAD2", [this] { VideoAD2(); });
    m.op("PauseAD", [this] { PauseAD(); });
    m.op("VideoAD", [this] { VideoAD(); });
    m.op("Show30YSAD", [this] { Show30YSAD(); });
    m.op("CallBack", [this] { CallBack(); });
}

void AD::StartAD() {
    callHost("ShowStartAD");
}
void AD::ButtonClickAD() {
    callHost("ButtonClickAD");
}

void AD::WinLoseAD() {
    callHost("ShowWinLoseAD");
    VideoAD2();
}

void AD::VideoAD2() {
    callHost("ShowVideoAD_VideoAD2");
}
void AD::PauseAD() {
    callHost("ShowPauseAD");
}
void AD::VideoAD() {
    callHost("ShowVideoAD_VideoAD");
}

// Runs in physics steps, so the countdown stops while time is stopped.
void AD::Show30YSAD() {
    time -= engine::Time::deltaTime();
    if (time > 0) return;
    // Restarts from the full period, so any overshoot below zero is dropped.
    time = kAdPeriod;
    callHost("Show30AD");
}

void AD::CallBack() {
    // Adds 5 and caps the total at 10: a stored 3 becomes 8, and 8 becomes 13, then 10.
    int energy = saturatingAdd(engine::Prefs::getInt("energy"), 5);
    if (energy > 10) energy = 10;
    engine::Prefs::setInt("energy", energy);
}

}  // namespace game
