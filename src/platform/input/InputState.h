#pragma once

// What the input devices said, and what it means for the current frame.
//
// Devices feed the state through the functions under "Device paths": the SDL listener for real
// keyboards, mice, fingers and game controllers, the input script for scripted runs. Nothing else
// writes it, so a scripted run goes through exactly the code a real one does. Once per frame, in the
// input phase, latchFrame() turns what arrived since the last frame into this frame's values: held
// states, the edges (pressed or released this frame), the pointers and the axes. Reads see only
// latched values, so they do not change during a frame. Game code reads through Input (Input.h).

#include "platform/input/Key.h"
#include "platform/input/Pointer.h"
#include "platform/math/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Analog axes: a game controller's sticks, or a script's `axis` lines.
enum class AnalogAxis { Horizontal, Vertical, MouseX, MouseY, Count };
enum class PadButton { A, B, X, Y, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

class InputState {
public:
    static InputState& instance();

    // Stick values closer to 0 than this read as 0.
    static constexpr float kDeadZone = 0.2f;
    // "Mouse X" and "Mouse Y" per pixel of mouse or finger movement.
    static constexpr float kPointerAxisScale = 0.1f;

    // Device paths. Pixel positions count from the bottom-left corner.
    void keyChanged(Key key, bool down);
    void mouseButtonChanged(int button, bool down);  // 0 left, 1 right, 2 middle
    void mouseMovedTo(Vec2 pixel);
    void fingerDown(int64_t finger, Vec2 pixel);
    void fingerMoved(int64_t finger, Vec2 pixel);
    void fingerUp(int64_t finger, Vec2 pixel, bool cancelled = false);
    void padButtonChanged(PadButton button, bool down);
    void analogAxisChanged(AnalogAxis axis, float value);  // -1..1, dead zone not yet applied
    // What the on-screen joystick should report instead of the thumb; none gives it back.
    void setScriptedJoystick(std::optional<Vec2> direction) { scriptedJoystick_ = direction; }
    // The window lost focus: every held key, button and finger lets go.
    void releaseAll();

    // Once per frame, in the input phase, after the devices have spoken.
    void latchFrame();
    // Forgets everything (between tests, at shutdown).
    void clear();

    // Reads; see Input.h for their meaning.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    bool key(Key k) const { return keys_[Index(k)].held; }
    bool keyDown(Key k) const { return keys_[Index(k)].pressed; }
    bool keyUp(Key k) const { return keys_[Index(k)].released; }
    bool mouseButton(int b) const { return ValidMouse(b) && mouse_[b].held; }
    bool mouseButtonDown(int b) const { return ValidMouse(b) && mouse_[b].pressed; }
    bool mouseButtonUp(int b) const { return ValidMouse(b) && mouse_[b].released; }
    Vec2 mousePosition() const { return mousePosition_; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    std::optional<Vec2> scriptedJoystick() const { return scriptedJoystick_; }

private:
    // One digital input: what the device says now, and what it did since the last latch.
    struct Digital {
        bool raw = false;
        bool wentDown = false;
        bool wentUp = false;
        // Latched.
        bool held = false;
        bool pressed = false;
        bool released = false;

        void change(bool down);
        void latch();
    };
    struct Finger {
        int64_t device = 0;  // SDL's finger id
        int index = 0;
        Vec2 position{0};
        Vec2 pressPosition{0};
        Vec2 delta{0};
        bool began = true;  // not yet reported as Began
        bool lifted = false;
        bool cancelled = false;
        bool endReported = false;  // leaves the list at this latch
    };
    enum class Named { Horizontal, Vertical, MouseX, MouseY, Fire1, Jump, Unknown };

    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static bool ValidMouse(int b) { return b >= 0 && b < 3; }
    Named lookup(std::string_view name, bool wantAxis) const;
    Finger* finger(int64_t device);
    // True when the pointers are fingers, false when the mouse stands in (or there is none).
    bool latchPointers(Vec2 mouseMotion);

    std::array<Digital, kKeyCount> keys_{};
    std::array<Digital, 3> realMouse_{};  // the mouse itself
    std::array<Digital, 3> mouse_{};      // latched: the mouse, with the first finger as button 0
    std::array<Digital, static_cast<size_t>(PadButton::Count)> pad_{};
    std::array<float, static_cast<size_t>(AnalogAxis::Count)> analog_{};

    Vec2 realMousePosition_{0};
    bool mouseKnown_ = false;
    Vec2 mouseMotion_{0};  // since the last latch
    bool emulatedEndPending_ = false;
    Vec2 emulatedPressPosition_{0};
    std::vector<Finger> fingers_;

    // Latched.
    Vec2 mousePosition_{0};
    std::vector<Pointer> pointers_;
    float horizontal_ = 0;
    float vertical_ = 0;
    float mouseX_ = 0;
    float mouseY_ = 0;
    std::optional<Vec2> scriptedJoystick_;

    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
