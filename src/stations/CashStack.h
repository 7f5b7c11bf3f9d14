#pragma once

// A cash pile: a slot grid on the floor by a till. Each paid bundle comes from the cash pool, appears
// at the till and hops into the pile's first free place; the grid saves its count as bundles land.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Slot;
class SlotManager;

class CashStack : public platform::Component {
    ORBIT_COMPONENT(CashStack, platform::Component)
public:
    static void declare(platform::TypeBuilder<CashStack>& t);

    // One bundle into `AvailableSlot`, or into the first free place when none is given; false, and
    // nothing done, when the pile is full.
    bool AddCash(Slot* AvailableSlot);

    void onStart() override;

    platform::Ref<SlotManager> slotman;
    platform::ObjectRef Cashpref;  // kept for the scene data; bundles come from the cash pool
    platform::ObjectRef SpawnPos;  // where new bundles appear, typically at the till
};

}  // namespace game
