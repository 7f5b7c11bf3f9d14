#pragma once

// On every crate: the crate's own grid of produce slots.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class SlotManager;

class Crate : public platform::Component {
    ORBIT_COMPONENT(Crate, platform::Component)
public:
    static void declare(platform::TypeBuilder<Crate>& t);

    platform::Ref<SlotManager> slotman;
};

}  // namespace game
