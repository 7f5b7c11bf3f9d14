#pragma once

// What the game reads and writes its saved progress through. Missing keys, and keys holding another
// type, read as 0, 0.0 or "". Writes are saved by the end of the frame.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Prefs {
    static int32_t getInt(std::string_view key);
    static float getFloat(std::string_view key);
    static std::string getString(std::string_view key);
    static void setInt(std::string_view key, int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    // Room for a key first written later in play; it stays missing until then.
    static void reserve(std::string_view key);
};

}  // namespace platform
