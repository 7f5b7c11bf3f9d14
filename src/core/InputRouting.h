#pragma once

// This frame's input as the player's input vector. The keyboard or gamepad axes win over the
// joystick and pass unnormalised (a diagonal is (1, 1)); otherwise the joystick steers direction
// only: a unit vector, or nothing for a deflection of at most 1e-5.

#include "platform/math/Math.h"

namespace platform {
class Joystick;
}

namespace game {

platform::Vec2 RoutedInput(const platform::Joystick* joystick);

}  // namespace game
