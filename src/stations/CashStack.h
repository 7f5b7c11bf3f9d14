#pragma once

// A cash pile: a slot grid on the floor by a till, where paid bundles rest until someone collects
// them.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class SlotManager;

class CashStack : public platform::Component {
    ORBIT_COMPONENT(CashStack, platform::Component)
public:
    static void declare(platform::TypeBuilder<CashStack>& t);

    platform::Ref<SlotManager> slotman;
    platform::ObjectRef Cashpref;  // kept for the scene data; bundles come from the cash pool
    platform::ObjectRef SpawnPos;  // where new bundles appear, typically at the till
};

}  // namespace game
