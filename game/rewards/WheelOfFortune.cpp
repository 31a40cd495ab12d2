#include "game/rewards/WheelOfFortune.h"

#include <string>

#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/host/StoredMoment.h"
#include "engine/prefs/Prefs.h"

namespace game {

using engine::Prefs::getInt;

namespace {
std::string nowText() {
    return engine::formatDateText(engine::localClock().now());
}

// Time since the stored moment; an unreadable moment counts as long ago, one
// in the future (a spin with the clock set ahead) as now.
engine::TimeSpan elapsedSince(const char* key) {
    return engine::timeSinceStoredMoment(key).value_or(engine::TimeSpan{365LL * 86400});
}
}  // namespace

void WheelOfFortune::start() {
    halfHourPassed = halfdaypassed = false;
    mins = 59;
    secs = 60;
    hrs = 11;
    minsHrs = 59;
    LetsSpin = false;
    if (getInt("first") != 1) {
        engine::Prefs::setString("PlayDate", nowText());
        engine::Prefs::setString("time", nowText());
        engine::Prefs::setString("timeHr", nowText());
        engine::Prefs::setInt("d", 0);
        halfdaypassed = dayPast = true;
        LetsSpin = true;
    }
}

void WheelOfFortune::update() {
    if (getInt("first") != 1 || LetsSpin) {
        if (hrstime) hrstime->text = kSpinNow;
        if (inPanelTime) inPanelTime->text = kSpinNow;
    } else if (hrstime && inPanelTime) {
        inPanelTime->text = hrstime->text;
    }
    if (getInt("first") == 1) On12HourCheck();
}

// Whole hours are counted over the full span, days included, so that a
// player who comes back after a day or more finds the free spin waiting.
void WheelOfFortune::On12HourCheck() {
    engine::TimeSpan elapsed = elapsedSince("timeHr");
    int h = static_cast<int>(elapsed.totalSeconds / 3600);
    int m = elapsed.minutes(), s = elapsed.seconds();
    if (hrs - h <= 0) {
        LetsSpin = true;
        return;
    }
    if (hrstime)
        hrstime->text =
            std::to_string(hrs - h) + " : " + std::to_string(minsHrs - m) + " : " + std::to_string(secs - s);
}

void WheelOfFortune::dayCheck() {
    auto days = elapsedSince("PlayDate").days();
    if (days == 1) {
        engine::Prefs::setString("PlayDate", nowText());
    } else if (days >= 2) {
        engine::Prefs::setString("PlayDate", nowText());
        engine::Prefs::setInt("d", 0);
    }
}

void WheelOfFortune::Day(int) {}

void WheelOfFortune::reflect(engine::Members& m) {
    m.field("hrstime", hrstime);
    m.field("inPanelTime", inPanelTime);
    m.field("hrs", hrs);
    m.field("minsHrs", minsHrs);
    m.field("secs", secs);
    m.field("mins", mins);
    m.field("halfHourPassed", halfHourPassed);
    m.field("halfdaypassed", halfdaypassed);
    m.field("dayPast", dayPast);
    m.op("On12HourCheck", [this] { On12HourCheck(); });
    m.op("dayCheck", [this] { dayCheck(); });
    m.opWithArg("Day", [this](const std::string& a) { Day(std::atoi(a.c_str())); });
}

}  // namespace game
