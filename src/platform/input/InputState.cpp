/*
 * Gathers raw device events between frames and turns them into the values a game reads for one
 * frame. Device calls record state, edges and motion as they arrive; latchFrame then moves these
 * into the latched values and empties the accumulators. Buttons are latched first, then pointers,
 * then the merged mouse and the axes, because the later steps read the results of the earlier
 * ones. axis, button, buttonDown and buttonUp look at latched values, so an event shows up there
 * after the next latchFrame and stays constant until the one after.
 */
#include "platform/input/InputState.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

InputState& InputState::instance() {
    static InputState state;
    return state;
}

// Edges add up until latch, so a key that goes down and up between two frames is not lost: that
// frame sees pressed and released both true and held false.
void InputState::Digital::change(bool down) {
    if (down == raw) return;  // key repeat, or a second device saying the same
    raw = down;
    (down ? wentDown : wentUp) = true;
}

void InputState::Digital::latch() {
    held = raw;
    pressed = wentDown;
    released = wentUp;
    wentDown = wentUp = false;
}

// --- device paths ---------------------------------------------------------------------------------

void InputState::keyChanged(Key key, bool down) {
    // None and Count are not real keys, so they must not be used to index keys_.
    if (key == Key::None || key == Key::Count) return;
    keys_[Index(key)].change(down);
}

void InputState::mouseButtonChanged(int button, bool down) {
    if (!ValidMouse(button)) return;
    // Tested before change() below overwrites raw, so a repeated down during a hold leaves the
    // press position alone. The position must already be current when the button event arrives.
    if (button == 0 && down && !realMouse_[0].raw) emulatedPressPosition_ = realMousePosition_;
    realMouse_[button].change(down);
}

void InputState::mouseMovedTo(Vec2 pixel) {
    // The first position we hear of is where the mouse is, not a jump from the corner.
    if (mouseKnown_) mouseMotion_ += pixel - realMousePosition_;
    mouseKnown_ = true;
    realMousePosition_ = pixel;
}

// Skips lifted fingers that still wait to be reported, so a device id reused at once starts a new
// finger instead of reviving the old one.
InputState::Finger* InputState::finger(int64_t device) {
    for (Finger& f : fingers_)
        if (f.device == device && !f.lifted) return &f;
    return nullptr;
}

void InputState::fingerDown(int64_t device, Vec2 pixel) {
    if (finger(device)) return;
    // The lowest index no finger holds, so the first finger down is always 0.
    int index = 0;
    // Lifted fingers keep their index until their end has been reported. With 0 and 1 down,
    // lifting 0 frees it after that report, and the next finger gets 0 while 1 keeps its own.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.index == index; }))
        ++index;
    Finger f;
    f.device = device;
    f.index = index;
    f.position = f.pressPosition = pixel;
    fingers_.push_back(f);
}

void InputState::fingerMoved(int64_t device, Vec2 pixel) {
    if (Finger* f = finger(device)) {
        // Summed, since several moves can arrive within one frame.
        f->delta += pixel - f->position;
        f->position = pixel;
    }
}

// The finger stays in the list after lifting, because latchPointers still has to report its last
// motion and its end.
void InputState::fingerUp(int64_t device, Vec2 pixel, bool cancelled) {
    if (Finger* f = finger(device)) {
        f->delta += pixel - f->position;
        f->position = pixel;
        f->lifted = true;
        f->cancelled = cancelled;
    }
}

void InputState::padButtonChanged(PadButton button, bool down) {
    pad_[static_cast<size_t>(button)].change(down);
}

void InputState::analogAxisChanged(AnalogAxis axis, float value) {
    // NaN and infinities count as a centred stick; an infinity does not become full deflection.
    if (!std::isfinite(value)) value = 0;
    value = math::Clamp(value, -1, 1);
    // Values outside the dead zone pass through unscaled, so the output jumps from 0 straight to
    // the zone's edge.
    analog_[static_cast<size_t>(axis)] = std::fabs(value) < kDeadZone ? 0.0f : value;
}

// Goes through the normal change and lift paths, so the next latchFrame reports releases for what
// was down. Fingers already lifted keep their own ending instead of turning into cancelled ones.
void InputState::releaseAll() {
    for (Digital& k : keys_)
        k.change(false);
    for (Digital& b : realMouse_)
        b.change(false);
    for (Digital& b : pad_)
        b.change(false);
    for (Finger& f : fingers_) {
        if (f.lifted) continue;
        f.lifted = true;
        f.cancelled = true;
    }
    analog_.fill(0);
}

// --- the frame ------------------------------------------------------------------------------------

void InputState::latchFrame() {
    for (Digital& k : keys_)
        k.latch();
    for (Digital& b : realMouse_)
        b.latch();
    for (Digital& b : pad_)
        b.latch();

    const Vec2 motion = mouseMotion_;
    mouseMotion_ = Vec2{0};
    const bool fromFingers = latchPointers(motion);

    // Mouse buttons as the game sees them: the first finger counts as button 0.
    const Pointer* primary = nullptr;
    // The list is sorted by index, so the front is finger 0 if it is present. When finger 0 has
    // gone and finger 1 remains, the mouse button is not driven by touch.
    if (fromFingers && pointers_.front().id == 0) primary = &pointers_.front();
    // Merging into a copy keeps the touch out of realMouse_, whose state must follow the physical
    // buttons.
    mouse_ = realMouse_;
    mousePosition_ = realMousePosition_;
    if (primary) {
        mouse_[0].held = mouse_[0].held || !primary->releasedThisFrame();
        mouse_[0].pressed = mouse_[0].pressed || primary->pressedThisFrame();
        mouse_[0].released = mouse_[0].released || primary->releasedThisFrame();
        mousePosition_ = primary->position;
    }

    auto padHeld = [&](PadButton b) { return pad_[static_cast<size_t>(b)].held; };
    auto keyHeld = [&](Key k) { return keys_[Index(k)].held; };
    auto digital = [](bool negative, bool positive) {
        return static_cast<float>(positive ? 1 : 0) - static_cast<float>(negative ? 1 : 0);
    };
    // Keys win over the stick, as long as they give a direction.
    const float keysH = digital(keyHeld(Key::A) || keyHeld(Key::Left) || padHeld(PadButton::DpadLeft),
                                keyHeld(Key::D) || keyHeld(Key::Right) || padHeld(PadButton::DpadRight));
    const float keysV = digital(keyHeld(Key::S) || keyHeld(Key::Down) || padHeld(PadButton::DpadDown),
                                keyHeld(Key::W) || keyHeld(Key::Up) || padHeld(PadButton::DpadUp));
    // Opposite keys cancel to 0, which counts as no direction, so holding A and D lets the stick
    // through.
    horizontal_ = keysH != 0 ? keysH : analog_[static_cast<size_t>(AnalogAxis::Horizontal)];
    vertical_ = keysV != 0 ? keysV : analog_[static_cast<size_t>(AnalogAxis::Vertical)];

    // A finger drag stands in for the mouse on touch screens.
    Vec2 pointerMotion = motion;
    // Uses the lowest finger present, even if it is not finger 0, and replaces the mouse motion
    // even when that finger is still.
    if (fromFingers) pointerMotion = pointers_.front().delta;
    // Pixel motion is scaled and added to the stick without a clamp, so a fast drag can exceed 1.
    mouseX_ = pointerMotion.x * kPointerAxisScale + analog_[static_cast<size_t>(AnalogAxis::MouseX)];
    mouseY_ = pointerMotion.y * kPointerAxisScale + analog_[static_cast<size_t>(AnalogAxis::MouseY)];

    // Fingers reported as lifted this frame leave the list now.
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.endReported; }),
        fingers_.end());
}

// Returns true when fingers supplied the pointers. A pointer made from the mouse still returns
// false, so latchFrame does not merge the mouse into itself.
bool InputState::latchPointers(Vec2 mouseMotion) {
    pointers_.clear();
    if (!fingers_.empty()) {
        // Reused indices can put a low index behind a higher one, and latchFrame relies on the
        // lowest being in front.
        std::sort(fingers_.begin(), fingers_.end(),
                  [](const Finger& a, const Finger& b) { return a.index < b.index; });
        for (Finger& f : fingers_) {
            Pointer p;
            p.id = f.index;
            p.position = f.position;
            p.delta = f.delta;
            f.delta = Vec2{0};
            if (f.began) {
                // A finger that also lifted before this frame shows Ended in the next one.
                p.phase = PointerPhase::Began;
                f.began = false;
            } else if (f.lifted) {
                p.phase = f.cancelled ? PointerPhase::Cancelled : PointerPhase::Ended;
                // latchFrame erases the finger after this report, which also frees its index.
                f.endReported = true;
            } else {
                p.phase = p.delta != Vec2{0} ? PointerPhase::Moved : PointerPhase::Stationary;
            }
            pointers_.push_back(p);
        }
        // Touch replaces the mouse pointer, so an end still owed to a mouse click is dropped
        // rather than shown after the fingers leave.
        emulatedEndPending_ = false;
        return true;
    }

    // No finger: the mouse's left button is finger 0.
    const Digital& left = realMouse_[0];
    Pointer p;
    p.id = 0;
    p.position = realMousePosition_;
    p.delta = mouseMotion;
    if (left.pressed) {
        p.phase = PointerPhase::Began;
        // Motion from the frame of the press may predate it, so it does not count as drag.
        p.delta = Vec2{0};
        // A click shorter than a frame has both edges at once: Began goes out now and Ended in the
        // next frame.
        emulatedEndPending_ = left.released;
    } else if (emulatedEndPending_ || left.released) {
        p.phase = PointerPhase::Ended;
        emulatedEndPending_ = false;
    } else if (left.held) {
        p.phase = mouseMotion != Vec2{0} ? PointerPhase::Moved : PointerPhase::Stationary;
    } else {
        // A mouse merely hovering gives no pointer, so the list stays empty.
        return false;
    }
    pointers_.push_back(p);
    return false;
}

// Drops held state and pending edges without reporting releases, unlike releaseAll.
void InputState::clear() {
    *this = InputState();
}

// --- reads ----------------------------------------------------------------------------------------

InputState::Named InputState::lookup(std::string_view name, bool wantAxis) const {
    if (wantAxis) {
        if (name == "Horizontal") return Named::Horizontal;
        if (name == "Vertical") return Named::Vertical;
        if (name == "Mouse X") return Named::MouseX;
        if (name == "Mouse Y") return Named::MouseY;
    } else {
        if (name == "Fire1") return Named::Fire1;
        if (name == "Jump") return Named::Jump;
    }
    // Insertion succeeds once per name, so a read repeated in each frame logs a single error. Axis
    // and button names share the set.
    if (warned_.insert(std::string(name)).second)
        Log::error(std::string("input: no ") + (wantAxis ? "axis" : "button") + " named '" +
                   std::string(name) + "'");
    return Named::Unknown;
}

float InputState::axis(std::string_view name) const {
    switch (lookup(name, true)) {
        case Named::Horizontal:
            return horizontal_;
        case Named::Vertical:
            return vertical_;
        case Named::MouseX:
            return mouseX_;
        case Named::MouseY:
            return mouseY_;
        default:
            return 0;
    }
}

// Fire1: the left mouse button (or the first finger), left Ctrl, the pad's X. Jump: Space, the pad's A.
bool InputState::button(std::string_view name) const {
    Named n = lookup(name, false);
    if (n == Named::Fire1)
        return mouse_[0].held || keys_[Index(Key::LeftCtrl)].held || pad_[size_t(PadButton::X)].held;
    if (n == Named::Jump) return keys_[Index(Key::Space)].held || pad_[size_t(PadButton::A)].held;
    return false;
}

// Edges are combined per source: pressing Space while the pad's A is already held reports Jump as
// down again.
bool InputState::buttonDown(std::string_view name) const {
    Named n = lookup(name, false);
    if (n == Named::Fire1)
        return mouse_[0].pressed || keys_[Index(Key::LeftCtrl)].pressed || pad_[size_t(PadButton::X)].pressed;
    if (n == Named::Jump) return keys_[Index(Key::Space)].pressed || pad_[size_t(PadButton::A)].pressed;
    return false;
}

// True as soon as one source is released, even if another still holds the button and button()
// stays true.
bool InputState::buttonUp(std::string_view name) const {
    Named n = lookup(name, false);
    if (n == Named::Fire1)
        return mouse_[0].released || keys_[Index(Key::LeftCtrl)].released ||
               pad_[size_t(PadButton::X)].released;
    if (n == Named::Jump) return keys_[Index(Key::Space)].released || pad_[size_t(PadButton::A)].released;
    return false;
}

}  // namespace platform
