#pragma once

// A station input that takes items from a carried stack: a counter's shelf, the blender's hopper, a
// dustbin, an animal's trough. So far it holds where its items are lined up; taking and lining up
// come with the carrying work of the stations.

#include "platform/scene/Component.h"

namespace game {

class StackRemover : public platform::Component {
    ORBIT_COMPONENT(StackRemover, platform::Component)
public:
    static void declare(platform::TypeBuilder<StackRemover>& t);

    platform::ObjectRef StackPos;  // where received items are parented; also an animal's feeding point
};

}  // namespace game
