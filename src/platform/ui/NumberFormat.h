#pragma once

// The "n0" number format: grouped thousands, no decimals (1234567 -> "1,234,567"), and plain floats
// in their shortest form (3 -> "3", 2.5 -> "2.5").

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// With the device's group separator (platform/system/Culture.h), or a given one.
std::string formatN0(int64_t value);
std::string formatN0(int64_t value, std::string_view separator);
// Rounded to the nearest integer, halves away from zero, as money is shown.
std::string formatN0(double value);

// The fewest digits that read back to the same float, never with an exponent; "NaN", "Infinity" and
// "-Infinity" for the values that have no digits.
std::string formatPlain(float value);

}  // namespace platform
