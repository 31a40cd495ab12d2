#pragma once
// The bridge to the host application's advertising. The game only tells the
// host that an ad moment has come, by calling one of its methods by name with
// no arguments; the host answers a watched rewarded video by calling
// `CallBack` by name on this component's object.
//
// Single instance: the first `AD` created is the one every caller reaches and
// survives scene loads; a later copy (the start screen opened again) removes
// its own object.
#include <string_view>

#include "engine/scene/Component.h"

namespace game {

class AD : public engine::Component {
    SNIPER_COMPONENT(AD)
public:
    // Name of the bridge's scene object, which the host addresses.
    static constexpr std::string_view kBridgeObjectName = "AdBridge";
    static constexpr float kAdPeriod = 30;  // seconds of scaled time between mission ads

    bool isPlaying = false;  // a mission launched from the mission-select page is running
    float time = kAdPeriod;  // seconds left until the next mission ad

    // The live instance, or null before the start screen made one.
    static AD* instance();

    unsigned ticks() const override { return kPhysicsStep; }
    void awake() override;
    void fixedUpdate() override;
    void reflect(engine::Members& m) override;

    // --- ad moments (host method in brackets) ---
    void StartAD();        // "ShowStartAD": start button of the start screen
    void ButtonClickAD();  // "ButtonClickAD": mission starts and result-panel buttons
    void WinLoseAD();      // "ShowWinLoseAD", then VideoAD2: success and failure panels
    void VideoAD2();       // "ShowVideoAD_VideoAD2"
    void PauseAD();        // "ShowPauseAD"
    void VideoAD();        // "ShowVideoAD_VideoAD": the energy video of the main menu
    void Show30YSAD();     // counts `time` down by one step; "Show30AD" when it runs out
    // The host's answer to a watched rewarded video: 5 energy, at most 10.
    void CallBack();
};

}  // namespace game
