/*
 * Turns calendar fields into a count of wall-clock seconds since 1970 and back, and reads the
 * system's local time in the same form. Two helpers convert between dates and day numbers;
 * fromFields checks its input before using them, while fields splits a count into day and time
 * first. The clamp keeps a moment within years 1 to 9999.
 */
#include "engine/host/Clock.h"

#include <ctime>

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard
// Hinnant's civil-date algorithms).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // The year is taken to start in March, so a leap day falls at its very end and the month
    // formula needs no leap case. January 1970 thus counts as month 10 of 1969.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date gives 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DateTime> DateTime::fromFields(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // The month must have passed its check by now, since daysInMonth uses it as an array index.
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime{daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second};
}

DateTime::Fields DateTime::fields() const {
    // Floor division, so moments before 1970 split into a day and a time of day too.
    int64_t days = wallSeconds / 86400;
    int64_t secs = wallSeconds % 86400;
    // One second before 1970 is -1: day 0 and -1 s become day -1 and 86399 s, which reads as
    // 1969-12-31 23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    Fields f{};
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(secs / 3600);
    f.minute = static_cast<int>(secs / 60 % 60);
    f.second = static_cast<int>(secs % 60);
    return f;
}

DateTime DateTime::earliest() {
    return DateTime{daysFromCivil(1, 1, 1) * 86400};
}

DateTime DateTime::latest() {
    return DateTime{daysFromCivil(9999, 12, 31) * 86400 + 86399};
}

DateTime DateTime::clampedToDateText() const {
    if (*this < earliest()) return earliest();
    if (latest() < *this) return latest();
    return *this;
}

DateTime LocalClock::systemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second stays in its minute
    return DateTime{daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600 +
                    tm.tm_min * 60 + second};
}

LocalClock& localClock() {
    static LocalClock clock;
    return clock;
}

}  // namespace engine
