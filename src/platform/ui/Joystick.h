#pragma once

// An on-screen stick. Its object's rectangle is the area presses start it in (typically the lower part
// of the screen); `background` is the base ring and `handle`, under it, the knob.
//   Fixed     the base stays where it was placed.
//   Floating  the base appears under the thumb when it presses and hides on release.
//   Dynamic   as floating, and the base follows the thumb when it goes past the base's radius.
// direction() points from the base's centre to the thumb, in units of the base's radius, at most 1
// long; zero while nothing holds it. A script's "joystick X Y" line overrides it while set.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;

enum class JoystickMode { Fixed, Floating, Dynamic };
ORBIT_ENUM(JoystickMode, Fixed, Floating, Dynamic)

class Joystick : public Component {
    ORBIT_COMPONENT(Joystick, Component)
public:
    static void declare(TypeBuilder<Joystick>& t);

    Vec2 direction() const;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    bool isHeld() const { return pointer_ >= 0; }

    JoystickMode mode() const { return mode_; }
    void setMode(JoystickMode m);
    RectTransform* background() const;
    RectTransform* handle() const;
    void setParts(RectTransform* background, RectTransform* handle);
    // How far the knob travels, in base radii.
    float handleRange() const { return handleRange_; }
    void setHandleRange(float r) { handleRange_ = r; }
    // Deflections shorter than this (in base radii) read as zero.
    float deadZone() const { return deadZone_; }
    void setDeadZone(float d) { deadZone_ = d; }

    void onStart() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    // The holding pointer moved (the event system calls this every frame it is held).
    void pointerMoved(const PointerEvent& event);

private:
    float radius() const;  // the base's radius in pixels
    Vec2 baseCentre() const;
    void follow(Vec2 pointer);
    void release();
    void showBase(bool shown);

    JoystickMode mode_ = JoystickMode::Floating;
    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    float handleRange_ = 1;
    float deadZone_ = 0;

    int pointer_ = -1;
    Vec2 direction_{0};
};

}  // namespace platform
