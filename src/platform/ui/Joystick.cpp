/*
 * Turns the position of one pointer into a stick deflection. A press records the pointer's id and,
 * outside Fixed mode, brings the base under it; from then on follow() takes the positions sent
 * with that id, works in base radii, stores the direction and places the knob. Lifting the pointer
 * and disabling the component both end in release(). Both parts are optional: without a base the
 * radius is 1 and the centre is this object's own position.
 */
#include "platform/ui/Joystick.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

ORBIT_REGISTER(Joystick)

void Joystick::declare(TypeBuilder<Joystick>& t) {
    t.field("mode", &Joystick::mode_);
    t.field("background", &Joystick::background_);
    t.field("handle", &Joystick::handle_);
    t.field("handleRange", &Joystick::handleRange_);
    t.field("deadZone", &Joystick::deadZone_);
}

Vec2 Joystick::direction() const {
    // A script's "joystick X Y" stands in for the thumb while it is set.
    if (std::optional<Vec2> scripted = Input::scriptedJoystick()) return *scripted;
    return direction_;
}

RectTransform* Joystick::background() const {
    return background_.get();
}
RectTransform* Joystick::handle() const {
    return handle_.get();
}

void Joystick::setParts(RectTransform* background, RectTransform* handle) {
    background_ = Ref<RectTransform>(background);
    handle_ = Ref<RectTransform>(handle);
    // Before the start the parts are only stored, and onStart() settles whether the base shows.
    if (hasStarted()) showBase(mode_ == JoystickMode::Fixed || isHeld());
}

void Joystick::setMode(JoystickMode m) {
    mode_ = m;
    if (hasStarted()) showBase(m == JoystickMode::Fixed || isHeld());
}

void Joystick::showBase(bool shown) {
    // A base on the joystick's own object is left alone, since deactivating it would switch off
    // the joystick too.
    if (RectTransform* bg = background(); bg && &bg->object() != &object()) bg->object().setActive(shown);
}

void Joystick::onStart() {
    if (mode_ != JoystickMode::Fixed) showBase(false);
}

void Joystick::onDisable() {
    release();
}

float Joystick::radius() const {
    const RectTransform* bg = background();
    if (!bg) return 1;
    const UiRect r = bg->screenRect();
    // The shorter side counts, so a 200 by 120 base has a radius of 60. The floor of 1 keeps
    // follow() from dividing by zero.
    return std::max(1.0f, std::min(r.size.x, r.size.y) * 0.5f);
}

Vec2 Joystick::baseCentre() const {
    const RectTransform* bg = background();
    return bg ? bg->screenRect().center() : Vec2(object().position());
}

void Joystick::onPointerDown(const PointerEvent& event) {
    if (pointer_ >= 0) return;  // one thumb at a time
    pointer_ = event.pointerId;
    if (mode_ != JoystickMode::Fixed) {
        if (RectTransform* bg = background()) {
            // Centre the base under the thumb whatever its pivot.
            const Vec3 at = bg->object().position();
            const Vec2 shift = event.position - bg->screenRect().center();
            bg->object().setPosition({at.x + shift.x, at.y + shift.y, at.z});
        }
        showBase(true);
    }
    // A base just centred on the press gives a zero direction here; a Fixed one deflects at once
    // when pressed off centre.
    follow(event.position);
}

void Joystick::pointerMoved(const PointerEvent& event) {
    if (event.pointerId != pointer_) return;
    follow(event.position);
}

void Joystick::onPointerUp(const PointerEvent& event) {
    if (event.pointerId != pointer_) return;
    release();
}

void Joystick::follow(Vec2 pointer) {
    const float r = radius();
    Vec2 offset = (pointer - baseCentre()) / r;
    const float length = glm::length(offset);
    if (mode_ == JoystickMode::Dynamic && length > 1) {
        // Drag the base so that the thumb stays on its rim.
        if (RectTransform* bg = background()) {
            // Only the excess past the rim moves the base: with r = 50 and the thumb 80 pixels to
            // the right, offset is 1.6 and the base shifts by 0.6 * 50 = 30 pixels.
            const Vec2 shift = (offset - offset / length) * r;
            const Vec3 at = bg->object().position();
            bg->object().setPosition({at.x + shift.x, at.y + shift.y, at.z});
        }
    }
    if (length > 1) offset /= length;
    // The dead zone affects only the reported direction; the knob below still follows offset.
    // Nothing is rescaled, so with a zone of 0.2 the length jumps from 0 to 0.2.
    direction_ = glm::length(offset) < deadZone_ ? Vec2{0} : offset;
    if (RectTransform* knob = handle()) {
        // The centre is read again because Dynamic mode may just have moved the base.
        const Vec2 centre = baseCentre() + offset * r * handleRange_;
        const Vec2 shift = centre - knob->screenRect().center();
        const Vec3 at = knob->object().position();
        knob->object().setPosition({at.x + shift.x, at.y + shift.y, at.z});
    }
}

// Leaves a dragged base where it is; the next press moves it.
void Joystick::release() {
    pointer_ = -1;
    direction_ = Vec2{0};
    if (RectTransform* knob = handle()) {
        const Vec2 shift = baseCentre() - knob->screenRect().center();
        const Vec3 at = knob->object().position();
        knob->object().setPosition({at.x + shift.x, at.y + shift.y, at.z});
    }
    if (mode_ != JoystickMode::Fixed) showBase(false);
}

}  // namespace platform
