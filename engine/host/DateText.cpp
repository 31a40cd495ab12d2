/*
 * Writes moments as text and reads dates and durations back with a small strict reader. Each
 * parser takes its pieces in order through Reader, giving up at the first one that does not fit,
 * and the date parsers leave the calendar check to DateTime::fromFields. Input must be used up to
 * its last character, so trailing text makes a parse fail.
 */
#include "engine/host/DateText.h"

#include <cstdio>

namespace engine {
namespace {

// Reads a text left to right; every read either takes what it expects or fails.
struct Reader {
    // A view only: the text must outlive the reader.
    std::string_view s;
    // Moves forward only after a successful read, so it stays at or below s.size() and a failed
    // read can be followed by another try at the same place.
    size_t at = 0;

    bool done() const { return at == s.size(); }

    bool literal(std::string_view word) {
        if (s.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // A decimal number of minDigits to maxDigits digits. Without `leadingZero`
    // a number of more than one digit may not start with 0.
    std::optional<int> number(size_t minDigits, size_t maxDigits, bool leadingZero) {
        // Digits are counted in n and `at` is left alone until all checks pass. With at most 2
        // digits, "123" fails instead of being read as 12 with a 3 left over. Callers ask for 9
        // digits at most, which fits an int.
        size_t n = 0;
        int value = 0;
        while (at + n < s.size() && n < maxDigits && s[at + n] >= '0' && s[at + n] <= '9') {
            value = value * 10 + (s[at + n] - '0');
            ++n;
        }
        if (n < minDigits) return std::nullopt;
        if (at + n < s.size() && s[at + n] >= '0' && s[at + n] <= '9') return std::nullopt;  // too long
        if (!leadingZero && n > 1 && s[at] == '0') return std::nullopt;
        at += n;
        return value;
    }
};

}  // namespace

std::string formatDateText(const DateTime& t) {
    const DateTime::Fields f = t.clampedToDateText().fields();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 14 shows as 2 PM.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", f.month, f.day, f.year, hour12, f.minute,
                  f.second, f.hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> parseDateText(std::string_view text) {
    Reader r{text};
    const auto month = r.number(1, 2, false);
    if (!month || !r.literal("/")) return std::nullopt;
    const auto day = r.number(1, 2, false);
    if (!day || !r.literal("/")) return std::nullopt;
    // A year of "0" gets through here and is refused by fromFields.
    const auto year = r.number(1, 4, false);
    if (!year || !r.literal(" ")) return std::nullopt;
    const auto hour12 = r.number(1, 2, false);
    if (!hour12 || !r.literal(":")) return std::nullopt;
    const auto minute = r.number(2, 2, true);
    if (!minute || !r.literal(":")) return std::nullopt;
    const auto second = r.number(2, 2, true);
    if (!second || !r.literal(" ")) return std::nullopt;
    // When "AM" does not match, the position is unchanged and "PM" is tried on the same
    // characters.
    const bool am = r.literal("AM");
    if (!am && !r.literal("PM")) return std::nullopt;
    if (!r.done() || *hour12 < 1 || *hour12 > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half-day is added: 12 AM gives 0, 12 PM gives 12
    // and 2 PM gives 14.
    const int hour = *hour12 % 12 + (am ? 0 : 12);
    return DateTime::fromFields(*year, *month, *day, hour, *minute, *second);
}

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
    Reader r{text};
    const auto year = r.number(4, 4, true);
    if (!year || !r.literal("-")) return std::nullopt;
    const auto month = r.number(2, 2, true);
    if (!month || !r.literal("-")) return std::nullopt;
    const auto day = r.number(2, 2, true);
    if (!day || !(r.literal(" ") || r.literal("T"))) return std::nullopt;
    const auto hour = r.number(2, 2, true);
    if (!hour || !r.literal(":")) return std::nullopt;
    const auto minute = r.number(2, 2, true);
    if (!minute || !r.literal(":")) return std::nullopt;
    const auto second = r.number(2, 2, true);
    if (!second || !r.done()) return std::nullopt;
    return DateTime::fromFields(*year, *month, *day, *hour, *minute, *second);
}

std::optional<int64_t> parseDuration(std::string_view text) {
    Reader r{text};
    const bool negative = r.literal("-");
    // Nine digits keep every unit far from overflow (999999999 days ≈ 8.6e13 s).
    const auto amount = r.number(1, 9, true);
    // The done() check also guards the next step, which reads the character at r.at.
    if (!amount || r.done()) return std::nullopt;
    int64_t unit = 0;
    switch (text[r.at]) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            return std::nullopt;
    }
    // The unit has to be the last character, so "7m" is read and "7min" is not.
    if (r.at + 1 != text.size()) return std::nullopt;
    // Widened before multiplying, as 999999999 times 86400 does not fit an int.
    const int64_t seconds = static_cast<int64_t>(*amount) * unit;
    return negative ? -seconds : seconds;
}

}  // namespace engine
