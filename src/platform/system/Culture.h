#pragma once

// The device's conventions for dates and numbers, chosen from the locale of the environment
// (LC_ALL, else LANG; en-US when neither names a known one).

#include "platform/system/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Culture {
    std::string name;  // "en-US"
    // .NET-style pattern of the general date-time form: yyyy, M, MM, d, dd, H, HH, h, hh, mm, ss, tt.
    std::string generalPattern;
    std::string groupSeparator;  // between thousands in "n0": "," or "." or U+202F
    std::string am = "AM", pm = "PM";

    std::string format(const DateTime& time) const;
    // Reads exactly what format() writes; none for anything else.
    std::optional<DateTime> parse(std::string_view text) const;

    static const Culture& current();
    // Picks a known culture by name ("de-DE", "de_DE.UTF-8", "de"); false leaves the current one.
    static bool setCurrent(std::string_view name);
    static const Culture* find(std::string_view name);
    static const std::vector<Culture>& known();
    static std::string environmentName();
};

// The separator "n0" puts between groups of thousands on this device.
inline const std::string& groupSeparator() {
    return Culture::current().groupSeparator;
}

}  // namespace platform
