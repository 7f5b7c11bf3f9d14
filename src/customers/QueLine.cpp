#include "customers/QueLine.h"

#include "customers/Counter.h"
#include "customers/DiningTable.h"
#include "customers/Door.h"
#include "customers/TheNpc.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(QueLine)

void QueLine::declare(platform::TypeBuilder<QueLine>& t) {
    t.field("slotman", &QueLine::slotman);
    t.field("TheCounter", &QueLine::TheCounter);
    t.field("tables", &QueLine::tables);
    t.field("TheDoor", &QueLine::TheDoor);
    t.op("StopWaitTime", &QueLine::StopWaitTime);
}

TheNpc* QueLine::Head() const {
    const SlotManager* places = slotman.get();
    if (!places || places->Slots.empty() || !places->Slots[0]) return nullptr;
    const platform::SceneObject* head = places->Slots[0]->TheOwner.get();
    return head ? head->getComponent<TheNpc>() : nullptr;
}

void QueLine::StopWaitTime() {
    if (TheNpc* npc = Head(); npc && !npc->TheCup) npc->StopWaitTime();
}

bool QueLine::BuyerOnCounter() {
    const TheNpc* npc = Head();
    return npc && npc->OnCounter;
}

bool QueLine::SeatAvailable() {
    return FreeSeat() != nullptr;
}

Slot* QueLine::FreeSeat() const {
    for (const platform::Ref<DiningTable>& table : tables) {
        if (!table || !table->object().activeInHierarchy() || !table->Seats) continue;
        for (const platform::Ref<Slot>& seat : table->Seats->Slots)
            if (seat && !seat->TheOwner) return seat.get();
    }
    return nullptr;
}

}  // namespace game
