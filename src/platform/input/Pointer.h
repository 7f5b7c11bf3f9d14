#pragma once

// Pointers: every finger on the screen, or the mouse standing in for one finger while no finger
// touches. Positions and deltas are pixels from the bottom-left corner of the screen.
//
// The interface reads Input::pointers() once per frame in its own input hook, ordered after the
// input module's (order 10; use 20 or later):
//   - `id` is the finger index: 0 for the first finger down, then the lowest free index, kept until
//     that finger lifts. The mouse stands in as id 0.
//   - `phase` Began in the frame the finger went down (pressed this frame), Ended or Cancelled in the
//     frame it lifted (released this frame; the pointer leaves the list the frame after), otherwise
//     Moved when `delta` is not zero, else Stationary.
//   - A finger that goes down and up between two frames shows Began in one frame and Ended in the next.

#include "platform/math/Math.h"
#include "platform/scene/PointerEvent.h"

namespace platform {

enum class PointerPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Pointer {
    int id = 0;
    Vec2 position{0};
    Vec2 delta{0};  // movement since the last frame
    PointerPhase phase = PointerPhase::Began;

    bool pressedThisFrame() const { return phase == PointerPhase::Began; }
    bool releasedThisFrame() const {
        return phase == PointerPhase::Ended || phase == PointerPhase::Cancelled;
    }
};

// The game calls them touches.
using Touch = Pointer;
using TouchPhase = PointerPhase;

// Components hear pointers as a PointerEvent (platform/scene/PointerEvent.h) in onPointerDown,
// onPointerUp and onPointerClick.

}  // namespace platform
