#pragma once

// One place of a slot grid. It holds at most one object; a slot whose owner was destroyed is free.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Slot : public platform::Component {
    ORBIT_COMPONENT(Slot, platform::Component)
public:
    static void declare(platform::TypeBuilder<Slot>& t);

    void onCreate() override;

    platform::ObjectRef TheOwner;  // none when free
};

}  // namespace game
