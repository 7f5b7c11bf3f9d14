/*
 * Picks the movement vector: the axes win, unscaled, when either is non-zero; otherwise the
 * joystick's direction is used.
 */
#include "core/InputRouting.h"

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

#include <cmath>

namespace game {

platform::Vec2 RoutedInput(const platform::Joystick* joystick) {
    using platform::Input;
    const float x = Input::getAxis("Horizontal");
    const float v = Input::getAxis("Vertical");
    if (x != 0.0f || v != 0.0f) return {x, v};
    const platform::Vec2 d = joystick ? joystick->direction() : platform::Vec2(0);
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    // Scaled to length 1, so (3, 4) becomes (0.6, 0.8); a stick at rest must not divide by zero.
    return m > 0.00001f ? d / m : platform::Vec2(0);
}

}  // namespace game
