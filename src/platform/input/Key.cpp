/*
 * Translates keys between the enum, the names scripts use and SDL's keycodes. One name table,
 * built on first use and indexed by the enum's value, serves both name directions. Letters, digits
 * and function keys are converted by their offset within a run, so the enum must keep each of
 * these runs unbroken and in order.
 */
#include "platform/input/Key.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <string>

namespace platform {

namespace {

struct KeyNames {
    std::array<std::string, kKeyCount> names;
    // Each key needs a name here: one added to the enum alone would keep an empty text in its
    // place.
    KeyNames() {
        names[0] = "None";
        // Key::A is 1, so i = 2 puts "C" in place 3.
        for (int i = 0; i < 26; ++i)
            names[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i)
            names[static_cast<int>(Key::Digit0) + i] = std::string(1, static_cast<char>('0' + i));
        const std::pair<Key, const char*> named[] = {
            {Key::Space, "Space"},
            {Key::Enter, "Enter"},
            {Key::Escape, "Escape"},
            {Key::Tab, "Tab"},
            {Key::Backspace, "Backspace"},
            {Key::Left, "Left"},
            {Key::Right, "Right"},
            {Key::Up, "Up"},
            {Key::Down, "Down"},
            {Key::LeftShift, "LeftShift"},
            {Key::RightShift, "RightShift"},
            {Key::LeftCtrl, "LeftCtrl"},
            {Key::RightCtrl, "RightCtrl"},
            {Key::LeftAlt, "LeftAlt"},
            {Key::RightAlt, "RightAlt"},
        };
        for (auto& [key, name] : named)
            names[static_cast<int>(key)] = name;
        for (int i = 0; i < 12; ++i)
            names[static_cast<int>(Key::F1) + i] = std::string("F").append(std::to_string(i + 1));
    }
};

const KeyNames& Names() {
    static const KeyNames names;
    return names;
}

// Compares byte by byte, ignoring case. The casts are needed because std::tolower is undefined for
// a negative char, which a byte outside ASCII can be.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view keyName(Key key) {
    int i = static_cast<int>(key);
    // Key::Count and anything beyond it read as "None" instead of indexing past the table. The
    // view points into the static table, so callers need not keep a copy.
    return i >= 0 && i < kKeyCount ? std::string_view(Names().names[i]) : std::string_view("None");
}

std::optional<Key> keyFromName(std::string_view name) {
    if (SameText(name, "LeftControl")) return Key::LeftCtrl;
    if (SameText(name, "RightControl")) return Key::RightCtrl;
    if (SameText(name, "Return")) return Key::Enter;
    // Starts at 1, so the text "None" yields no key at all rather than Key::None.
    for (int i = 1; i < kKeyCount; ++i)
        if (SameText(name, Names().names[i])) return static_cast<Key>(i);
    return std::nullopt;
}

Key keyFromSdl(int32_t code) {
    // SDL's letter codes follow each other as the enum's do: SDLK_d is 3 past SDLK_a, and Key::A +
    // 3 is Key::D.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

}  // namespace platform
