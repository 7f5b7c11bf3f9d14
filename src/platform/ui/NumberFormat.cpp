#include "platform/ui/NumberFormat.h"

#include "platform/system/Culture.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

std::string formatN0(int64_t value, std::string_view separator) {
    // Work on the magnitude as unsigned so that the most negative value has one too.
    const bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size() + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.append(separator);
        out.push_back(digits[i]);
    }
    return out;
}

std::string formatN0(int64_t value) {
    return formatN0(value, groupSeparator());
}

std::string formatN0(double value) {
    if (std::isnan(value)) return "NaN";
    constexpr double kLimit = 9.2e18;  // inside int64
    if (value >= kLimit) return formatN0(std::numeric_limits<int64_t>::max());
    if (value <= -kLimit) return formatN0(std::numeric_limits<int64_t>::min());
    const double rounded = std::round(value);  // halves away from zero
    return formatN0(static_cast<int64_t>(rounded == 0 ? 0.0 : rounded));
}

std::string formatPlain(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";     // also for -0, which would read "-0"
    std::array<char, 64> buffer{};  // the largest float has 39 digits before the point
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace platform
