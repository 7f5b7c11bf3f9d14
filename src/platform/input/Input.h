#pragma once

// What the player is doing with keyboard, mouse, fingers and game controller this frame.
// Values are latched once per frame in the input phase (InputState.h), so every reader in a frame
// sees the same thing. Screen positions are pixels from the bottom-left corner.
//
//   Axes      "Horizontal", "Vertical": A/D, W/S, the arrow keys and the D-pad give -1, 0 or 1 each;
//             when no key gives a direction, the controller's left stick (dead zone 0.2) gives -1..1.
//             Not normalised: a diagonal on the keys is (1, 1).
//             "Mouse X", "Mouse Y": this frame's mouse movement, or the first finger's drag, times
//             0.1 per pixel (up is positive), plus the controller's right stick.
//   Buttons   "Fire1": the left mouse button (the first finger counts), left Ctrl, the pad's X.
//             "Jump": Space, the pad's A.
//   Keys      held, pressed this frame, released this frame (Key.h).
//   Mouse     buttons 0 left, 1 right, 2 middle; the first finger counts as button 0 and moves the
//             mouse position.
//   Touches   every finger, or the mouse standing in for finger 0 while no finger touches (Pointer.h).
//
// A name that is not an axis or a button reads 0 or false and is logged once.

#include "platform/input/InputState.h"

namespace platform {

class Input {
public:
    static float getAxis(std::string_view name) { return state().axis(name); }

    static bool getButton(std::string_view name) { return state().button(name); }
    static bool getButtonDown(std::string_view name) { return state().buttonDown(name); }
    static bool getButtonUp(std::string_view name) { return state().buttonUp(name); }

    static bool getKey(Key key) { return state().key(key); }
    static bool getKeyDown(Key key) { return state().keyDown(key); }
    static bool getKeyUp(Key key) { return state().keyUp(key); }

    static bool getMouseButton(int button) { return state().mouseButton(button); }
    static bool getMouseButtonDown(int button) { return state().mouseButtonDown(button); }
    static bool getMouseButtonUp(int button) { return state().mouseButtonUp(button); }
    static Vec2 mousePosition() { return state().mousePosition(); }

    static int touchCount() { return static_cast<int>(state().pointers().size()); }
    // 0 <= index < touchCount(); in finger-index order.
    static const Touch& getTouch(int index) { return state().pointers().at(static_cast<size_t>(index)); }
    // The same list, for the interface's pointer handling (see Pointer.h).
    static const std::vector<Pointer>& pointers() { return state().pointers(); }

    // Set by a script's `joystick X Y` line and held until the next one: the on-screen joystick
    // reports this direction instead of the thumb's while it is set.
    static std::optional<Vec2> scriptedJoystick() { return state().scriptedJoystick(); }

private:
    static const InputState& state() { return InputState::instance(); }
};

}  // namespace platform
