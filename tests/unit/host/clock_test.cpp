// The local clock, its spans and the date texts the store keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/host/StoredMoment.h"
#include "engine/prefs/Prefs.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s) {
    auto t = DateTime::fromFields(y, mo, d, h, mi, s);
    EXPECT_TRUE(t) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
    return t.value_or(DateTime{});
}

struct TextCase {
    const char* text;
    int y, mo, d, h, mi, s;
};

// The seed literal, both ends of the 12-hour clock, and calendar edges.
const TextCase kTexts[] = {
    {"8/16/2017 2:23:00 PM", 2017, 8, 16, 14, 23, 0},
    {"1/1/2020 12:00:00 AM", 2020, 1, 1, 0, 0, 0},  // midnight
    {"1/1/2020 12:59:59 AM", 2020, 1, 1, 0, 59, 59},
    {"1/1/2020 1:00:00 AM", 2020, 1, 1, 1, 0, 0},
    {"1/1/2020 11:59:59 AM", 2020, 1, 1, 11, 59, 59},
    {"1/1/2020 12:00:00 PM", 2020, 1, 1, 12, 0, 0},  // noon
    {"1/1/2020 12:30:05 PM", 2020, 1, 1, 12, 30, 5},
    {"1/1/2020 1:00:00 PM", 2020, 1, 1, 13, 0, 0},
    {"12/31/1999 11:59:59 PM", 1999, 12, 31, 23, 59, 59},
    {"2/29/2024 6:07:08 AM", 2024, 2, 29, 6, 7, 8},
    {"2/29/2000 10:10:10 PM", 2000, 2, 29, 22, 10, 10},
    {"1/1/1 12:00:00 AM", 1, 1, 1, 0, 0, 0},
    {"12/31/9999 11:59:59 PM", 9999, 12, 31, 23, 59, 59},
    {"3/5/1969 4:05:06 AM", 1969, 3, 5, 4, 5, 6},  // before 1970
};

TEST(DateText, KnownTextsParseToTheirMomentAndFormatBackTheSame) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.text);
        const auto parsed = engine::parseDateText(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, at(c.y, c.mo, c.d, c.h, c.mi, c.s));
        EXPECT_EQ(engine::formatDateText(*parsed), c.text);
    }
}

TEST(DateText, EveryMomentOfASweepRoundTrips) {
    // Every 7 minutes 13 seconds over four years (leap day included), and a
    // long stride across the whole range of years.
    for (DateTime t = at(2023, 1, 1, 0, 0, 0); t < at(2027, 1, 1, 0, 0, 0); t = t + 433) {
        const std::string text = engine::formatDateText(t);
        ASSERT_EQ(engine::parseDateText(text), t) << text;
    }
    for (DateTime t = at(1, 1, 1, 0, 0, 0); t < at(9999, 12, 31, 0, 0, 0); t = t + 86400 * 37 + 3601) {
        const std::string text = engine::formatDateText(t);
        ASSERT_EQ(engine::parseDateText(text), t) << text;
    }
}

TEST(DateText, AnythingElseIsRejected) {
    const char* bad[] = {
        "",
        "garbage",
        "8/16/2017",
        "8/16/2017 2:23:00",
        "8/16/2017 2:23:00 PM ",  // trailing space
        " 8/16/2017 2:23:00 PM",  // leading space
        "8/16/2017 2:23:00 PMx",  // trailing junk
        "8/16/2017  2:23:00 PM",  // two spaces
        "8/16/2017 2:23:00 pm",   // lower case
        "8/16/2017 14:23:00",     // 24-hour clock
        "8/16/2017 14:23:00 PM",
        "8/16/2017 0:23:00 AM",  // there is no hour 0 on a 12-hour clock
        "8/16/2017 13:00:00 PM",
        "08/16/2017 2:23:00 PM",  // leading zeros
        "8/06/2017 2:23:00 PM",
        "8/16/2017 02:23:00 PM",
        "8/16/02017 2:23:00 PM",
        "8/16/2017 2:3:00 PM",  // minutes and seconds have two digits
        "8/16/2017 2:23:0 PM",
        "8/16/2017 2:60:00 PM",
        "8/16/2017 2:23:60 PM",
        "13/1/2017 2:23:00 PM",
        "0/1/2017 2:23:00 PM",
        "2/30/2017 2:23:00 PM",
        "2/29/2023 2:23:00 PM",  // not a leap year
        "2/29/1900 2:23:00 PM",
        "4/31/2017 2:23:00 PM",
        "1/0/2017 2:23:00 PM",
        "1/1/0 2:23:00 PM",
        "1/1/10000 2:23:00 PM",
        "8-16-2017 2:23:00 PM",
        "16/8/2017 2:23:00 PM",
        "-8/16/2017 2:23:00 PM",
        "8/16/2017 2:23:00 P",
        "99999999999999999999/1/2017 2:23:00 PM",
        "2017-08-16 14:23:00",
    };
    for (const char* text : bad) EXPECT_FALSE(engine::parseDateText(text)) << '"' << text << '"';
    EXPECT_FALSE(engine::parseDateText(std::string_view("8/16/2017 2:23:00 PM\0", 21)));
}

TEST(DateText, ScriptFormsParse) {
    EXPECT_EQ(engine::parseIsoDateTime("2017-08-16 14:23:00"), at(2017, 8, 16, 14, 23, 0));
    EXPECT_EQ(engine::parseIsoDateTime("2024-02-29T00:00:59"), at(2024, 2, 29, 0, 0, 59));
    for (const char* bad :
         {"", "2017-08-16", "2017-8-16 14:23:00", "2017-08-16 24:00:00", "2017-02-30 10:00:00",
          "2017-08-16 14:23:00x", "0000-01-01 00:00:00", "2017/08/16 14:23:00"})
        EXPECT_FALSE(engine::parseIsoDateTime(bad)) << bad;

    EXPECT_EQ(engine::parseDuration("90s"), 90);
    EXPECT_EQ(engine::parseDuration("7m"), 420);
    EXPECT_EQ(engine::parseDuration("24h"), 86400);
    EXPECT_EQ(engine::parseDuration("2d"), 172800);
    EXPECT_EQ(engine::parseDuration("-1h"), -3600);
    EXPECT_EQ(engine::parseDuration("0s"), 0);
    for (const char* bad : {"", "s", "90", "90x", "9 0s", "1.5h", "90s ", "--1h", "1234567890s", "+5m"})
        EXPECT_FALSE(engine::parseDuration(bad)) << bad;
}

TEST(TimeSpan, PartsAreTheWayTheGameReadsThem) {
    const TimeSpan t65m{65 * 60};
    EXPECT_EQ(t65m.minutes(), 5);  // the energy catch-up counts 5 minutes, not 65
    EXPECT_EQ(t65m.hours(), 1);
    EXPECT_EQ(t65m.seconds(), 0);
    EXPECT_DOUBLE_EQ(t65m.totalMinutes(), 65.0);

    const TimeSpan span{2 * 86400 + 5 * 3600 + 7 * 60 + 9};
    EXPECT_EQ(span.days(), 2);
    EXPECT_EQ(span.hours(), 5);
    EXPECT_EQ(span.minutes(), 7);
    EXPECT_EQ(span.seconds(), 9);
    EXPECT_DOUBLE_EQ(span.totalHours(), 53.0 + 7 / 60.0 + 9 / 3600.0);
    EXPECT_DOUBLE_EQ(span.totalDays(), span.totalSeconds / 86400.0);

    // A day less a minute is not a whole day (daily bonus); 25 hours read as 1 in the hours part (wheel).
    EXPECT_EQ((TimeSpan{23 * 3600 + 59 * 60}).days(), 0);
    EXPECT_EQ((TimeSpan{24 * 3600}).days(), 1);
    EXPECT_EQ((TimeSpan{25 * 3600}).hours(), 1);

    // Negative spans (a clock moved back) have negative parts, truncated toward zero.
    const TimeSpan back{-(3600 + 2 * 60 + 3)};
    EXPECT_EQ(back.days(), 0);
    EXPECT_EQ(back.hours(), -1);
    EXPECT_EQ(back.minutes(), -2);
    EXPECT_EQ(back.seconds(), -3);
    EXPECT_DOUBLE_EQ(back.totalMinutes(), -62.05);
}

TEST(DateTime, DifferencesCrossMonthsYearsAndLeapDays) {
    EXPECT_EQ((at(2024, 3, 1, 0, 0, 0) - at(2024, 2, 28, 0, 0, 0)).days(), 2);
    EXPECT_EQ((at(2023, 3, 1, 0, 0, 0) - at(2023, 2, 28, 0, 0, 0)).days(), 1);
    EXPECT_EQ((at(2018, 1, 1, 0, 0, 0) - at(2017, 12, 31, 23, 59, 59)).totalSeconds, 1);
    const DateTime seed = *engine::parseDateText("8/16/2017 2:23:00 PM");
    EXPECT_EQ((seed + 7 * 60 - seed).minutes(), 7);
    EXPECT_EQ((seed - 60).fields().minute, 22);
    const auto f = at(1969, 12, 31, 23, 59, 59).fields();
    EXPECT_EQ(f.year, 1969);
    EXPECT_EQ(f.second, 59);
    EXPECT_EQ(at(1970, 1, 1, 0, 0, 0).wallSeconds, 0);
}

TEST(LocalClock, FollowsTheSystemUntilScriptedAndBackAgain) {
    engine::LocalClock clock;
    EXPECT_FALSE(clock.isScripted());
    // The system clock agrees with the C library's local time.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    const DateTime libc = at(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             tm.tm_sec > 59 ? 59 : tm.tm_sec);
    EXPECT_LE(std::abs((clock.now() - libc).totalSeconds), 2);

    const DateTime start = at(2017, 8, 16, 14, 23, 0);
    clock.setScripted(start);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.now(), start);  // frozen until moved
    clock.advance(*engine::parseDuration("7m"));
    EXPECT_EQ((clock.now() - start).minutes(), 7);
    clock.advance(*engine::parseDuration("24h"));
    EXPECT_EQ((clock.now() - start).days(), 1);
    clock.advance(-3600);
    EXPECT_EQ(clock.now() - start, (TimeSpan{23 * 3600 + 7 * 60}));

    clock.useSystem();
    EXPECT_FALSE(clock.isScripted());
    EXPECT_GT(clock.now(), at(2020, 1, 1, 0, 0, 0));

    // Advancing the system clock freezes it at the system's now, moved.
    const DateTime before = engine::LocalClock::systemNow();
    clock.advance(90);
    EXPECT_TRUE(clock.isScripted());
    EXPECT_GE((clock.now() - before).totalSeconds, 90);
    EXPECT_LE((clock.now() - before).totalSeconds, 92);
}

TEST(LocalClock, OneProcessWideInstance) {
    engine::LocalClock& a = engine::localClock();
    EXPECT_EQ(&a, &engine::localClock());
    a.setScripted(at(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(engine::formatDateText(engine::localClock().now()), "1/2/2030 3:04:05 AM");
    a.useSystem();
}

// However far a script or the system moves the clock, what it reads, and so
// what the store gets, stays a date the text can read back: a year-10000
// text would read as "long ago" and open the daily bonus at every visit.
TEST(LocalClock, HoldsAtTheEndsOfTheDateTextSpan) {
    const DateTime last = at(9999, 12, 31, 23, 59, 59);
    const DateTime first = at(1, 1, 1, 0, 0, 0);
    EXPECT_EQ(DateTime::latest(), last);
    EXPECT_EQ(DateTime::earliest(), first);
    struct Case {
        DateTime set;
        int64_t advance;
        DateTime reads;
    } cases[] = {
        {last, 0, last},
        {last, 1, last},
        {last, 3 * 86400, last},
        {last - 60, 59, last - 1},
        {at(2026, 3, 1, 9, 0, 0), 9000LL * 365 * 86400, last},  // thousands of years ahead
        {first, -1, first},
        {first + 10, -86400, first},
    };
    engine::LocalClock clock;
    for (const Case& c : cases) {
        clock.setScripted(c.set);
        clock.advance(c.advance);
        EXPECT_EQ(clock.now(), c.reads) << engine::formatDateText(c.set) << " + " << c.advance;
        const std::string text = engine::formatDateText(clock.now());
        EXPECT_EQ(engine::parseDateText(text), c.reads) << text;
    }
    // The text itself never writes what it cannot read.
    EXPECT_EQ(engine::formatDateText(last + 1), "12/31/9999 11:59:59 PM");
    EXPECT_EQ(engine::formatDateText(first - 1), "1/1/1 12:00:00 AM");
}

// A moment stored later than now (the clock was set ahead and put right)
// counts as now and is written back as now; earlier ones are left alone.
TEST(StoredMoment, AMomentInTheFutureCountsAsNowAndIsRewritten) {
    engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
    const DateTime now = at(2026, 3, 1, 9, 0, 0);
    engine::localClock().setScripted(now);
    struct Case {
        const char* stored;
        int64_t since;          // seconds to now, or -1 for "none"
        const char* afterward;  // the store after the read
    } cases[] = {
        {"3/1/2026 9:00:00 AM", 0, "3/1/2026 9:00:00 AM"},
        {"2/28/2026 9:00:00 AM", 86400, "2/28/2026 9:00:00 AM"},
        {"3/1/2026 9:00:01 AM", 0, "3/1/2026 9:00:00 AM"},   // one second ahead
        {"6/1/2400 12:00:00 PM", 0, "3/1/2026 9:00:00 AM"},  // centuries ahead
        {"12/31/9999 11:59:59 PM", 0, "3/1/2026 9:00:00 AM"},
        {"1/1/10000 12:00:00 AM", -1, "1/1/10000 12:00:00 AM"},  // unreadable: left for the caller
        {"garbage", -1, "garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::setString("timer", c.stored);
        const auto since = engine::timeSinceStoredMoment("timer");
        if (c.since < 0) {
            EXPECT_FALSE(since);
        } else {
            ASSERT_TRUE(since);
            EXPECT_EQ(since->totalSeconds, c.since);
        }
        EXPECT_EQ(engine::Prefs::getString("timer"), c.afterward);
    }
    engine::Prefs::deleteAll();
    EXPECT_FALSE(engine::readStoredMoment("timer"));
    EXPECT_FALSE(engine::Prefs::hasKey("timer"));  // an absent moment is not invented
    engine::storeNow("timer");
    EXPECT_EQ(engine::Prefs::getString("timer"), "3/1/2026 9:00:00 AM");
    engine::localClock().useSystem();
}

}  // namespace
