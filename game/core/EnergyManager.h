#pragma once
// The energy meter of the menu screens: shows "energy" as "N / 10", a title
// and a bar, and while the meter is below full adds one point every
// `autoAddTime` minutes of local time, counted from "energyTime". When it
// starts it credits the time spent elsewhere (the minutes part of the elapsed
// time only, as the meter always has).
#include <string>

#include "engine/core/Settings.h"
#include "engine/host/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class EnergyManager : public engine::Component {
    SNIPER_COMPONENT(EnergyManager)
public:
    static constexpr const char* kTitleFull = "能量满";
    static constexpr const char* kTitleFilling = "能量补充";

    engine::Ref<engine::Text> energyTitle;             // state title
    engine::Ref<engine::Text> energyTimer;             // countdown to the next point
    engine::Ref<engine::Image> energyBar;              // fill = energy / 10
    int energy = 0;                                    // last value read from "energy"
    engine::Ref<engine::Text> currentEnergyTextBox;    // "N / 10"
    engine::Ref<engine::Text> regionEnergy;            // a second copy of the energy text
    int autoAddTime = engine::settings().autoAddTime;  // minutes per point (scene data may override)

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // "MM : SS" counting down inside a period, from the elapsed minutes and seconds parts.
    static std::string countdownText(int minutesPart, int secondsPart);

    // --- the charge for a mission ------------------------------------------------------------
    // A start takes its energy before the mission scene is built; a mission
    // refused for bad data then hands the charge back, so it costs nothing.
    static inline int missionCharge = 0;  // points the last start took; shared flag, 0 at start
    // Takes `points` from "energy" for the mission about to load (saturating) and remembers them.
    static void chargeForMission(int points);
    // The mission was built: its charge stands.
    static void missionBuilt() { missionCharge = 0; }
    // The mission was refused: the points its start took go back.
    static void refundRefusedMission();

private:
    void seedEnergyTime();
    void catchUp();
    void showEnergyText();
    void debugSpendKey();
    void regenerate();
    void showBar();
    // Local time since "energyTime", never negative. A text that does not
    // parse is replaced by now, so regeneration starts a fresh period instead
    // of stalling; a moment in the future is rewritten as now.
    engine::TimeSpan elapsedSinceEnergyTime();
    void restartPeriod();
    int period() const;
};

}  // namespace game
