#pragma once

// On every object that can sit in a slot or ride in a stack: the slot it belongs to, and its place in
// a queue or on a belt.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Slot;

class SlotOwner : public platform::Component {
    ORBIT_COMPONENT(SlotOwner, platform::Component)
public:
    static void declare(platform::TypeBuilder<SlotOwner>& t);

    platform::Ref<Slot> TargetSlot;  // none when it is in no slot
    int CurrentPos = 0;              // index in a queue or on a belt
};

}  // namespace game
