/*
 * Checks date arithmetic, its text forms and the cultures that format it. Most dates are built
 * through At, which reports an invalid date as a test failure, so the tests can work with plain
 * values. Round trips carry much of the proof: parts are rebuilt into an equal date, and each
 * culture must parse what it formatted. The pinned clock and the current culture are process-wide
 * settings, so the tests that change them also put them back.
 */
#include "platform/system/Culture.h"
#include "platform/system/DateTime.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <ctime>

using namespace platform;

namespace {

// Unwraps the optional result of make. Invalid parts record a failure and yield a default
// DateTime, so the calling test carries on without reading an empty optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t sub = 0) {
    auto t = DateTime::make(y, mo, d, h, mi, s, sub);
    EXPECT_TRUE(t) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime());
}

TEST(DateTimeTest, MakeRefusesPartsOutOfRange) {
    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    };
    // The February rows cover the leap year rule: 2024 divides by 4 and is valid, 1900 divides by
    // 100 but not by 400 and is refused, and 2000 divides by 400 and is valid. Hour 24 and minute
    // 60 are each one past the end of their range.
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, true},     {2023, 2, 29, 0, 0, 0, false},   {1900, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},     {2024, 4, 31, 0, 0, 0, false},   {2024, 13, 1, 0, 0, 0, false},
        {2024, 1, 0, 0, 0, 0, false},     {2024, 1, 1, 24, 0, 0, false},   {2024, 1, 1, 23, 60, 0, false},
        {2024, 12, 31, 23, 59, 59, true}, {1969, 7, 20, 20, 17, 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTime::make(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value(), c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
}

TEST(DateTimeTest, PartsReadBackIncludingBefore1970) {
    // The samples are a moment before 1970 with a few ticks set, the last tick of a leap day, and
    // the first day of year 1. A count from 1970 would be negative for the first and last, where
    // division that rounds toward zero would give wrong parts.
    for (DateTime t : {At(1969, 7, 20, 20, 17, 40, 5), At(2024, 2, 29, 23, 59, 59, 9'999'999), At(1, 1, 1)}) {
        auto again = DateTime::make(t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second(),
                                    t.subSecondTicks());
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, t) << t.iso();
    }
    DateTime moon = At(1969, 7, 20, 20, 17, 40);
    EXPECT_EQ(moon.iso(), "1969-07-20T20:17:40");
}

TEST(DateTimeTest, DifferencesAreWallClockSeconds) {
    // From 23:50:00 to 00:02:30 is 12 minutes and 30 seconds, or 750, even though day, month and
    // year all change. Swapping the two dates only changes the sign.
    DateTime a = At(2024, 12, 31, 23, 50);
    DateTime b = At(2025, 1, 1, 0, 2, 30);
    EXPECT_DOUBLE_EQ(b.secondsSince(a), 12 * 60 + 30);
    EXPECT_DOUBLE_EQ(a.secondsSince(b), -(12 * 60 + 30));
    EXPECT_EQ(a.plusSeconds(750), b);
    // A day of 86400 seconds after noon on 28 February lands on the 29th, because 2024 is a leap
    // year.
    EXPECT_EQ(At(2024, 2, 28, 12).plusSeconds(86400).day(), 29);
}

TEST(DateTimeTest, TimeOfDayHasSevenFractionDigits) {
    EXPECT_EQ(At(2024, 6, 15, 9, 4, 5, 1234567).timeOfDay(), "09:04:05.1234567");
    // The fraction is padded on the left: 50 ticks are 0.0000050 seconds, not 0.50.
    EXPECT_EQ(At(2024, 6, 15, 23, 0, 0, 50).timeOfDay(), "23:00:00.0000050");
}

TEST(DateTimeTest, IsoFormReadsBackAndRefusesOthers) {
    EXPECT_EQ(DateTime::parseIso("2024-06-15T15:04:05"), At(2024, 6, 15, 15, 4, 5));
    EXPECT_EQ(DateTime::parseIso("2024-06-15"), At(2024, 6, 15));
    // These fail for an unpadded month, a space in place of the T, a day June doesn't have, a
    // trailing zone letter and empty text.
    for (const char* bad : {"2024-6-15", "2024-06-15 15:04:05", "2024-06-31", "2024-06-15T15:04:05Z", ""})
        EXPECT_FALSE(DateTime::parseIso(bad)) << bad;
}

TEST(DateTimeTest, NowIsTheLocalClock) {
    DateTime now = DateTime::now();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime expected =
        At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The two clocks are read one after the other and the second has no fraction, so a small
    // difference is normal. A reading in another time zone would be far outside two seconds.
    EXPECT_NEAR(now.secondsSince(expected), 0, 2);
}

using PinnedNow = testing_support::EngineFixture;

TEST_F(PinnedNow, AdvancesWithTheGameClockUntilReleased) {
    DateTime at = At(2024, 6, 15, 12);
    DateTime::pinNow(at);
    EXPECT_EQ(DateTime::now(), at);
    // Sixty frames are one second of game time, and the pinned time moves on by the same amount.
    step(60);
    EXPECT_NEAR(DateTime::now().secondsSince(at), 1.0, 1e-6);
    DateTime::pinNow(std::nullopt);
    EXPECT_GT(DateTime::now().year(), 2023);
}

class CultureTest : public ::testing::Test {
protected:
    // The current culture outlives a test, so it is put back for whatever runs next.
    void TearDown() override { Culture::setCurrent("en-US"); }
};

TEST_F(CultureTest, GeneralFormOfKnownCultures) {
    // Day 5 and month 6 differ, so swapped fields show up, and 15 hours tells the 12-hour form
    // from the 24-hour one. The 777 ticks must not appear in the text.
    DateTime t = At(2024, 6, 5, 15, 4, 5, 777);
    struct Case {
        const char* culture;
        const char* text;
        const char* group;
    };
    const Case cases[] = {
        {"en-US", "6/5/2024 3:04:05 PM", ","}, {"en-GB", "05/06/2024 15:04:05", ","},
        {"de-DE", "05.06.2024 15:04:05", "."}, {"fr-FR", "05/06/2024 15:04:05", "\u202F"},
        {"es-ES", "05/06/2024 15:04:05", "."}, {"ja-JP", "2024/06/05 15:04:05", ","},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Culture::setCurrent(c.culture));
        EXPECT_EQ(t.toString(), c.text) << c.culture;
        EXPECT_EQ(groupSeparator(), c.group) << c.culture;
    }
}

TEST_F(CultureTest, EveryCultureReadsItsOwnTextBackToTheSecond) {
    // Midnight and noon are the edges of the 12-hour clock, and 11:59 and 13:01 lie on either side
    // of noon. The last tick of 1999 would roll into 2000 if formatting rounded up.
    const DateTime times[] = {At(2024, 1, 1, 0, 0, 0, 1), At(2024, 6, 5, 12, 0, 59),
                              At(1999, 12, 31, 23, 59, 59, 9'999'999), At(2024, 2, 29, 11, 59, 0),
                              At(2024, 2, 29, 13, 1, 2)};
    for (const Culture& c : Culture::known()) {
        for (DateTime t : times) {
            auto back = c.parse(c.format(t));
            ASSERT_TRUE(back) << c.name << " " << c.format(t);
            // Formatting drops the fraction, so the parsed time is earlier by exactly that much.
            // With 9,999,999 of the 10,000,000 ticks in a second, the difference is -0.9999999.
            EXPECT_EQ(back->secondsSince(t), -t.subSecondTicks() / double(DateTime::kTicksPerSecond))
                << c.name << " " << c.format(t);
        }
    }
}

TEST_F(CultureTest, ParseRefusesWhatFormatNeverWrites) {
    const Culture& us = *Culture::find("en-US");
    // The parser is strict: a missing time, a missing AM or PM, hour 13 with PM, trailing text, 30
    // February, a two-digit year and a one-digit minute are all refused.
    for (const char* bad :
         {"", "6/5/2024", "6/5/2024 15:04:05", "6/5/2024 13:04:05 PM", "6/5/2024 3:04:05 PM!",
          "2/30/2024 3:04:05 PM", "6/5/24 3:04:05 PM", "06/05/2024 3:4:05 PM"})
        EXPECT_FALSE(us.parse(bad)) << bad;
    // Twelve is the special hour: 12 AM becomes hour 0, while 12:30 PM stays at 12:30 and doesn't
    // become 24:30.
    EXPECT_EQ(us.parse("12/31/2024 12:00:00 AM"), At(2024, 12, 31, 0));
    EXPECT_EQ(us.parse("12/31/2024 12:30:00 PM"), At(2024, 12, 31, 12, 30));
}

TEST_F(CultureTest, NamesFromTheEnvironmentMapToKnownCultures) {
    struct Case {
        const char* name;
        const char* culture;  // null: not known
    };
    // Encoding and modifier suffixes are ignored, as is letter case. An exact region is preferred,
    // so en_GB stays British, while an unlisted region falls back on its language: de_AT gives
    // de-DE and en_AU gives en-US.
    const Case cases[] = {{"de_DE.UTF-8", "de-DE"},
                          {"de_AT.UTF-8@euro", "de-DE"},
                          {"en_GB", "en-GB"},
                          {"EN-us", "en-US"},
                          {"en_AU.UTF-8", "en-US"},
                          {"xx_YY", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        const Culture* found = Culture::find(c.name);
        if (!c.culture)
            EXPECT_EQ(found, nullptr) << c.name;
        else
            EXPECT_TRUE(found && found->name == c.culture) << c.name;
    }
}

}  // namespace
