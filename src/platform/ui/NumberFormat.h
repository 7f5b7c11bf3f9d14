#pragma once

// The "n0" number format: grouped thousands, no decimals (1234567 -> "1,234,567").

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// With the device's group separator (platform/system/Culture.h), or a given one.
std::string formatN0(int64_t value);
std::string formatN0(int64_t value, std::string_view separator);
// Rounded to the nearest integer, halves away from zero, as money is shown.
std::string formatN0(double value);

}  // namespace platform
