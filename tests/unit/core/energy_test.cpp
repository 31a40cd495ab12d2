// The energy meter on a menu screen, driven by the scripted local clock:
// catch-up at start, regeneration and countdown, title, bar, the debug key,
// and stored dates that do not parse.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/ads/AD.h"
#include "game/core/EnergyManager.h"
#include "tests/unit/core/BootFixture.h"

namespace {

using boot_test::noon;
using engine::DateTime;
using game::EnergyManager;
namespace Prefs = engine::Prefs;

constexpr int64_t kMinute = 60;
constexpr float kUntouchedFill = 0.37f;  // a bar value no energy gives

// A menu screen with nothing but the meter and its widgets.
struct EnergyScreen : boot_test::BootFixture {
    EnergyManager* meter = nullptr;
    int autoAddTime = 3;

    void open() {
        rt.scenes().addScene(0, "EnergyScreen", [this](engine::Scene& s) {
            auto& m = s.create("Energy").add<EnergyManager>();
            auto text = [&s](const char* name) {
                return engine::Ref<engine::Text>(&s.create(name).add<engine::Text>());
            };
            m.energyTitle = text("Title");
            m.energyTimer = text("Timer");
            m.currentEnergyTextBox = text("EnergyText");
            m.regionEnergy = text("RegionEnergy");
            auto& bar = s.create("Bar").add<engine::Image>();
            bar.fillAmount = kUntouchedFill;
            m.energyBar = engine::Ref<engine::Image>(&bar);
            m.autoAddTime = autoAddTime;
            meter = &m;
        });
        rt.scenes().loadScene(0);
    }
    static void storeEnergy(int energy, int64_t secondsAgo) {
        Prefs::setInt("energy", energy);
        Prefs::setInt("firstenergy", 1);
        setEnergyTime(noon() - secondsAgo);
    }
    std::string timer() const { return meter->energyTimer->text; }
    std::string title() const { return meter->energyTitle->text; }
    std::string energyText() const { return meter->currentEnergyTextBox->text; }
    float fill() const { return meter->energyBar->fillAmount; }
    static std::string energyTime() { return Prefs::getString("energyTime"); }
    static std::string nowText() { return engine::formatDateText(engine::localClock().now()); }
};

struct CatchUpCase {
    int energy;
    int64_t secondsAgo;
    int after;
    bool periodRestarted;
};

// Only the minutes part of the time away counts (65 minutes count as 5); the
// catch-up stops at 10, leaves a meter above 9 alone, and a value still below
// 0 becomes 0. A stored moment in the future (the clock was put back) takes
// nothing away and counts as now: the period starts again from now.
const CatchUpCase kCatchUp[] = {
    {4, 7 * kMinute, 6, true},       {9, 65 * kMinute, 10, true}, {2, 65 * kMinute, 3, true},
    {2, 2 * kMinute + 59, 2, false}, {0, 59 * kMinute, 10, true}, {-1, 30, 0, false},
    {-1, 7 * kMinute, 1, true},      {-5, 4 * kMinute, 0, true},  {12, 30 * kMinute, 12, false},
    {10, 30 * kMinute, 10, false},   {4, -5 * kMinute, 4, true},
};

TEST_F(EnergyScreen, CatchUpAtStart) {
    for (auto& c : kCatchUp) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << ", " << c.secondsAgo << " s ago");
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        storeEnergy(c.energy, c.secondsAgo);
        std::string before = energyTime();
        open();
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), c.after);
        EXPECT_EQ(energyTime() == nowText(), c.periodRestarted) << energyTime();
        if (!c.periodRestarted) {
            EXPECT_EQ(energyTime(), before);
        }
    }
}

TEST_F(EnergyScreen, SevenMinutesAwayGiveTwoPointsAndAFreshCountdown) {
    storeEnergy(4, 7 * kMinute);
    open();
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 6);
    EXPECT_EQ(timer(), "02 : 59");
    EXPECT_EQ(title(), "能量补充");
    EXPECT_EQ(energyText(), "6 / 10");
    EXPECT_EQ(meter->regionEnergy->text, "6 / 10");
    EXPECT_FLOAT_EQ(fill(), 0.6f);
}

// A point every three minutes: the countdown reaches 00 : 00, the next second
// adds the point and restarts at 02 : 59.
TEST_F(EnergyScreen, RegenerationAndCountdown) {
    storeEnergy(5, 0);
    open();
    frames(1);
    EXPECT_EQ(timer(), "02 : 59");
    engine::localClock().advance(kMinute + 30);
    frames(1);
    EXPECT_EQ(timer(), "01 : 29");
    engine::localClock().advance(kMinute + 29);
    frames(1);
    EXPECT_EQ(timer(), "00 : 00");
    EXPECT_EQ(Prefs::getInt("energy"), 5);
    engine::localClock().advance(1);
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 6);
    EXPECT_EQ(energyTime(), nowText());
    frames(1);
    EXPECT_EQ(timer(), "02 : 59");
    EXPECT_EQ(energyText(), "6 / 10");
    EXPECT_FLOAT_EQ(fill(), 0.6f);
}

TEST_F(EnergyScreen, FullMeterShowsNoCountdown) {
    storeEnergy(9, 2 * kMinute);
    open();
    frames(1);
    EXPECT_EQ(title(), "能量补充");
    engine::localClock().advance(kMinute);
    frames(2);
    EXPECT_EQ(Prefs::getInt("energy"), 10);
    EXPECT_EQ(title(), "能量满");
    EXPECT_EQ(timer(), "");
    EXPECT_FLOAT_EQ(fill(), 1.f);
    engine::localClock().advance(60 * kMinute);
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 10);
}

// Above full (a shop purchase): shown as it is, the bar left as it was, and
// no regeneration until it falls below 10.
TEST_F(EnergyScreen, AboveFullIsShownAndLeavesTheBar) {
    storeEnergy(12, 30 * kMinute);
    open();
    frames(1);
    EXPECT_EQ(energyText(), "12 / 10");
    EXPECT_EQ(title(), "能量满");
    EXPECT_FLOAT_EQ(fill(), kUntouchedFill);
    engine::localClock().advance(30 * kMinute);
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 12);
}

TEST_F(EnergyScreen, FirstStartSeedsTheEnergyTime) {
    Prefs::setInt("energy", 7);
    open();
    frames(1);
    EXPECT_EQ(Prefs::getInt("firstenergy"), 1);
    EXPECT_EQ(energyTime(), nowText());
    EXPECT_EQ(Prefs::getInt("energy"), 7);
    EXPECT_EQ(timer(), "02 : 59");
}

// A stored text that does not parse restarts the period from now: the meter
// goes on regenerating one period later, and nothing throws.
TEST_F(EnergyScreen, UnreadableEnergyTimeRestartsThePeriod) {
    const char* bad[] = {"", "garbage", "13/45/2017 2:23:00 PM", "8/16/2017 14:23:00", "2017-08-16 14:23:00"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        Prefs::setInt("energy", 4);
        Prefs::setInt("firstenergy", 1);
        Prefs::setString("energyTime", text);
        open();
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), 4);
        EXPECT_EQ(energyTime(), nowText());
        EXPECT_EQ(timer(), "02 : 59");
        engine::localClock().advance(3 * kMinute);
        frames(1);
        EXPECT_EQ(Prefs::getInt("energy"), 5);
    }
}

// A period below one minute in scene data counts as one minute.
TEST_F(EnergyScreen, ZeroPeriodDoesNotStopTheMeter) {
    autoAddTime = 0;
    storeEnergy(3, 2 * kMinute);
    open();
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 5);
}

TEST_F(EnergyScreen, PeriodComesFromTheSettings) {
    engine::settings().autoAddTime = 7;
    EnergyManager fresh;
    EXPECT_EQ(fresh.autoAddTime, 7);
}

struct DebugKeyCase {
    bool debugKeys;
    int energy;
    int after;
};

TEST_F(EnergyScreen, SpaceSpendsEnergyOnlyWithDebugKeys) {
    const DebugKeyCase cases[] = {{false, 5, 5}, {true, 5, 4}, {true, 0, 0}, {true, 12, 11}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "debug keys " << c.debugKeys << ", energy " << c.energy);
        Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::settings().debugKeys = c.debugKeys;
        storeEnergy(c.energy, 2 * kMinute);
        std::string before = energyTime();
        open();
        frames(1);
        engine::localClock().advance(10);
        engine::Input::queueKeyTap(engine::Key::Space);
        frames(2);
        EXPECT_EQ(Prefs::getInt("energy"), c.after);
        EXPECT_EQ(energyTime() == before, c.after == c.energy);
    }
}

TEST(EnergyCountdown, Text) {
    EXPECT_EQ(EnergyManager::countdownText(0, 0), "02 : 59");
    EXPECT_EQ(EnergyManager::countdownText(1, 50), "01 : 09");
    EXPECT_EQ(EnergyManager::countdownText(2, 59), "00 : 00");
}

// Energy spent after a mission (-1) stays through the loading scene; the next
// screen with the meter puts it back to 0.
TEST_F(EnergyScreen, NegativeEnergyThroughLoadingThenTheMeter) {
    storeAfterFirstRun();
    storeEnergy(-1, 0);
    launch();
    rt.scenes().loadScene(1);
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), -1);
    open();
    frames(1);
    EXPECT_EQ(Prefs::getInt("energy"), 0);
    EXPECT_EQ(energyText(), "0 / 10");
    EXPECT_FLOAT_EQ(fill(), 0.f);
}

}  // namespace
