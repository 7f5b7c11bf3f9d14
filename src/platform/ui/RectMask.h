#pragma once

// Clips what its element's children draw to its rectangle on the screen, and presses outside it do
// not reach them: the viewport of a scroll view.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class RectMask : public Component {
    ORBIT_COMPONENT(RectMask, Component)
};

}  // namespace platform
