#pragma once

// A station input that takes items from a carried stack: a counter's shelf, the blender's hopper, a
// dustbin, an animal's trough.

#include "platform/scene/Component.h"

namespace game {

class StackRemover : public platform::Component {
    ORBIT_COMPONENT(StackRemover, platform::Component)
public:
    static void declare(platform::TypeBuilder<StackRemover>& t);

    platform::ObjectRef StackPos;  // where received items are parented; also an animal's feeding point
};

}  // namespace game
