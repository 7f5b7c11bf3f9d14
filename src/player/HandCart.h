#pragma once

#include "platform/scene/Component.h"

namespace game {

class Stack;

// The cart the player pushes outside hands-only areas; its stack rides on it.
class HandCart : public platform::Component {
    ORBIT_COMPONENT(HandCart, platform::Component)
public:
    static void declare(platform::TypeBuilder<HandCart>& t);
    bool IsFull() const { return false; }

    platform::Ref<Stack> TheStack;
};

}  // namespace game
