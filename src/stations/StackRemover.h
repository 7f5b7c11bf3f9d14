#pragma once

// A station input that takes items from a carried stack: a counter's shelf, the blender's hopper, a
// dustbin, an animal's trough.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

// How carried stacks give to a receiver: thrown items are kept by a dustbin or eaten by an animal.
enum class RemoverType { Normal, Dustbin, Animal };
ORBIT_ENUM(RemoverType, Normal, Dustbin, Animal)

class StackRemover : public platform::Component {
    ORBIT_COMPONENT(StackRemover, platform::Component)
public:
    static void declare(platform::TypeBuilder<StackRemover>& t);

    RemoverType TheType = RemoverType::Normal;
    platform::ObjectRef StackPos;  // where received items are parented; the goal of thrown items
};

}  // namespace game
