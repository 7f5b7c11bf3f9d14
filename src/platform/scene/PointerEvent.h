#pragma once

// What a component hears when a pointer (a touch, or the mouse as touch 0) presses, releases or clicks
// over its object's interface element or collider.

#include "platform/math/Math.h"

namespace platform {

struct PointerEvent {
    int pointerId = 0;      // the touch's index; the mouse counts as 0
    Vec2 position{0};       // pixels from the bottom-left corner
    Vec2 pressPosition{0};  // where this pointer went down
    Vec2 delta{0};          // movement since the last frame, pixels
};

}  // namespace platform
