/*
 * Keeps a local date and time as one signed count of ticks and converts between that count and
 * calendar fields. make() checks the fields and packs them; parts() unpacks them again, afresh for
 * each getter call. Text goes through Culture: the current one for toString() and parse(), a fixed
 * one for iso() and parseIso(). now() reads the system clock unless pinNow() has set a moment,
 * which then advances with the game clock.
 */
#include "platform/system/DateTime.h"

#include "platform/system/Culture.h"
#include "platform/time/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace platform {

namespace {

constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last and lets one formula give the
    // days before each month. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Reverses DaysFromCivil(): day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1
// January; adding 1 for January and February turns 1969 back into 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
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

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Rounds down where C++ division rounds toward zero, so moments before 1970 fall on the right day:
// tick -1 gives day -1, and parts() is left with 23:59:59.9999999.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct Pin {
    bool on = false;
    DateTime at;
    double clockAtPin = 0;
};
Pin& PinState() {
    static Pin pin;
    return pin;
}

}  // namespace

std::optional<DateTime> DateTime::make(int year, int month, int day, int hour, int minute, int second,
                                       int64_t subSecondTicks) {
    // The month is tested before DaysInMonth() runs, because that function indexes its table with
    // month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        subSecondTicks < 0 || subSecondTicks >= kTicksPerSecond)
        return std::nullopt;
    DateTime t;
    t.ticks_ = DaysFromCivil(year, month, day) * kTicksPerDay +
               (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + subSecondTicks;
    return t;
}

DateTime DateTime::now() {
    const Pin& pin = PinState();
    // Pinned at 12:00:00 with the game clock at 5.0, a call at 7.5 gives 12:00:02.5.
    if (pin.on) return pin.at.plusSeconds(Clock::instance().time() - pin.clockAtPin);
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    // localtime_r() counts years from 1900 and months from 0, and can report second 60, which
    // make() would refuse. Nanoseconds / 100 gives ticks.
    auto t = make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec == 60 ? 59 : local.tm_sec, ts.tv_nsec / 100);
    return t ? *t : DateTime();
}

void DateTime::pinNow(std::optional<DateTime> at) {
    Pin& pin = PinState();
    pin.on = at.has_value();
    if (at) pin.at = *at;
    pin.clockAtPin = Clock::instance().time();
}

DateTime::Parts DateTime::parts() const {
    Parts p{};
    const int64_t days = FloorDiv(ticks_, kTicksPerDay);
    int64_t rest = ticks_ - days * kTicksPerDay;
    CivilFromDays(days, p.year, p.month, p.day);
    const int64_t seconds = rest / kTicksPerSecond;
    p.sub = rest % kTicksPerSecond;
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

int DateTime::year() const {
    return parts().year;
}
int DateTime::month() const {
    return parts().month;
}
int DateTime::day() const {
    return parts().day;
}
int DateTime::hour() const {
    return parts().hour;
}
int DateTime::minute() const {
    return parts().minute;
}
int DateTime::second() const {
    return parts().second;
}
int64_t DateTime::subSecondTicks() const {
    return parts().sub;
}

double DateTime::secondsSince(const DateTime& earlier) const {
    return static_cast<double>(ticks_ - earlier.ticks_) / kTicksPerSecond;
}

DateTime DateTime::plusSeconds(double seconds) const {
    DateTime t;
    // Rounding keeps a product that lands just below a whole tick from losing that tick.
    t.ticks_ = ticks_ + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
    return t;
}

std::string DateTime::toString() const {
    return Culture::current().format(*this);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    return Culture::current().parse(text);
}

std::string DateTime::timeOfDay() const {
    const Parts p = parts();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%07lld", p.hour, p.minute, p.second,
                  static_cast<long long>(p.sub));
    return text;
}

namespace {
const Culture& IsoForm(bool withTime) {
    static const Culture dateTime{"iso", "yyyy-MM-ddTHH:mm:ss", ","};
    static const Culture dateOnly{"iso", "yyyy-MM-dd", ","};
    return withTime ? dateTime : dateOnly;
}
}  // namespace

std::string DateTime::iso() const {
    return IsoForm(true).format(*this);
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    // A bare date such as "2024-06-15" has exactly 10 characters and is read as midnight; longer
    // text must match the full form.
    return IsoForm(text.size() > 10).parse(text);
}

}  // namespace platform
