#pragma once
// Texts of dates and durations.
//
// The store keeps dates as text. The game uses one fixed form
// whatever the machine's locale: month/day/year and a 12-hour clock, as in the
// daily-bonus seed "8/16/2017 2:23:00 PM". Scripted sessions write moments as
// "YYYY-MM-DD HH:MM:SS" and durations as "90s", "7m", "24h", "2d".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host/Clock.h"

namespace engine {

// "M/D/YYYY h:MM:SS AM|PM": no leading zeros on month, day, hour and year;
// minutes and seconds two digits; 12 AM is midnight, 12 PM noon. A moment
// outside the years 1-9999 is written as the nearest end of that span, so
// every text written reads back.
std::string formatDateText(const DateTime& t);

// Reads exactly what formatDateText writes (years 1-9999) and nothing else:
// leading zeros, out-of-range fields, other separators, lower-case am/pm and
// trailing characters are all rejected.
std::optional<DateTime> parseDateText(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" (or with a 'T' between date and time), 24-hour clock.
std::optional<DateTime> parseIsoDateTime(std::string_view text);

// A whole number followed by s, m, h or d, optionally negative ("-1h"); in seconds.
std::optional<int64_t> parseDuration(std::string_view text);

}  // namespace engine
