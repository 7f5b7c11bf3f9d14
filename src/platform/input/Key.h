#pragma once

// Keyboard keys by name, independent of SDL. Scripts and game code name them the same way:
// "A".."Z", "0".."9", "Space", "Enter", "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down",
// "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1".."F12".

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The name scripts use ("LeftAlt"); "None" for Key::None.
std::string_view keyName(Key key);
// Case does not matter; "LeftControl" and "Return" are accepted too.
std::optional<Key> keyFromName(std::string_view name);
// An SDL keycode (SDL_Keycode) to our key; Key::None for keys the game has no name for.
Key keyFromSdl(int32_t sdlKeycode);

}  // namespace platform
