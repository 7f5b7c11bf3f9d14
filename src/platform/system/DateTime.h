#pragma once

// Local date and time to the 100-nanosecond tick, without a time zone: differences are wall-clock
// differences, which is what saved claim times compare.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    DateTime() = default;  // 1970-01-01 00:00:00
    // None when a part is out of range (month 13, 30 February, hour 24...).
    static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int64_t subSecondTicks = 0);
    // The local date and time; while pinned, the pinned moment plus the game clock since pinning.
    static DateTime now();
    // Pins "now" (scripted runs, tests); none follows the system clock again.
    static void pinNow(std::optional<DateTime> at);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int64_t subSecondTicks() const;  // 0..9,999,999
    int64_t ticks() const { return ticks_; }

    double secondsSince(const DateTime& earlier) const;
    DateTime plusSeconds(double seconds) const;

    // The current culture's general form (short date, long time), and back, to the second.
    std::string toString() const;
    static std::optional<DateTime> parse(std::string_view text);
    // "15:04:05.1234567": time of day with seven fraction digits.
    std::string timeOfDay() const;
    // "2024-06-15T15:04:05" and back (command lines, logs).
    std::string iso() const;
    static std::optional<DateTime> parseIso(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    struct Parts {
        int year, month, day, hour, minute, second;
        int64_t sub;
    };
    Parts parts() const;

    int64_t ticks_ = 0;  // since 1970-01-01 00:00:00 on the local wall clock
};

}  // namespace platform
