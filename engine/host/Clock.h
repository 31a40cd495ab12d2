#pragma once
// The local wall clock that energy, the daily bonus and the wheel read:
// "now" in local time, to the second, and the span
// between two such moments.
#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

// A span of time in whole seconds. The parts read like a common time-span type:
// a negative span has negative parts (each truncated toward zero).
struct TimeSpan {
    int64_t totalSeconds = 0;

    int64_t days() const { return totalSeconds / 86400; }
    int hours() const { return static_cast<int>(totalSeconds / 3600 % 24); }  // -23 … 23
    int minutes() const { return static_cast<int>(totalSeconds / 60 % 60); }  // -59 … 59
    int seconds() const { return static_cast<int>(totalSeconds % 60); }       // -59 … 59
    double totalMinutes() const { return static_cast<double>(totalSeconds) / 60.0; }
    double totalHours() const { return static_cast<double>(totalSeconds) / 3600.0; }
    double totalDays() const { return static_cast<double>(totalSeconds) / 86400.0; }

    auto operator<=>(const TimeSpan&) const = default;
};

// A moment of the local wall clock, to the second. Stored as the seconds since
// 1970-01-01 00:00:00 *of the wall clock*: the calendar fields as the wall shows
// them, counted as if every day had 86400 s (no time zone, no daylight saving).
// So the span between two moments is their wall-clock difference, which is what
// the game's "now minus the stored date" means.
struct DateTime {
    int64_t wallSeconds = 0;

    struct Fields {
        int year, month, day;      // month 1-12, day 1-31
        int hour, minute, second;  // 0-23, 0-59, 0-59
    };

    // Empty when a field is out of range (year 1-9999, a day the month has, ...).
    static std::optional<DateTime> fromFields(int year, int month, int day, int hour, int minute, int second);
    Fields fields() const;

    // The span the store's date texts can hold: 1/1/1 12:00:00 AM to
    // 12/31/9999 11:59:59 PM. A moment outside it could be written but never
    // read back, and an unreadable date counts as long ago.
    static DateTime earliest();
    static DateTime latest();
    DateTime clampedToDateText() const;

    auto operator<=>(const DateTime&) const = default;
};

inline TimeSpan operator-(DateTime a, DateTime b) {
    return {a.wallSeconds - b.wallSeconds};
}
inline DateTime operator+(DateTime t, int64_t seconds) {
    return {t.wallSeconds + seconds};
}
inline DateTime operator-(DateTime t, int64_t seconds) {
    return {t.wallSeconds - seconds};
}

// The process-wide local clock. Reads the system's local time unless a test or
// a scripted session put it on a scripted time. Game thread only.
class LocalClock {
public:
    // Never outside the span of the date texts, however far a script or the
    // system clock moves it.
    DateTime now() const { return (scripted_ ? scriptedNow_ : systemNow()).clampedToDateText(); }

    // From here on, now() is `t` until moved.
    void setScripted(DateTime t) {
        scripted_ = true;
        scriptedNow_ = t;
    }
    // Moves the clock by `seconds` (may be negative); on the system clock this
    // first freezes it at the system's now. Held at the ends of the date span.
    void advance(int64_t seconds) { setScripted(now() + seconds); }
    void useSystem() { scripted_ = false; }
    bool isScripted() const { return scripted_; }

    // The system's local time now.
    static DateTime systemNow();

private:
    bool scripted_ = false;
    DateTime scriptedNow_{};
};

LocalClock& localClock();

}  // namespace engine
