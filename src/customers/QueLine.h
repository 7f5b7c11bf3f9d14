#pragma once

// The walk-in line of one counter: its places, the tables its buyers sit at, and the door they use.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Counter;
class DiningTable;
class Door;
class Slot;
class SlotManager;
class TheNpc;

class QueLine : public platform::Component {
    ORBIT_COMPONENT(QueLine, platform::Component)
public:
    static void declare(platform::TypeBuilder<QueLine>& t);

    // The customer at the counter waits on, patient, while somebody stands there to serve it.
    void StopWaitTime();
    // Whether the customer on the place at the counter has arrived there.
    bool BuyerOnCounter();
    // Whether a seat of an active table is free.
    bool SeatAvailable();

    platform::Ref<SlotManager> slotman;  // Slots[0] is the place at the counter
    platform::Ref<Counter> TheCounter;
    std::vector<platform::Ref<DiningTable>> tables;  // in search order
    platform::Ref<Door> TheDoor;

private:
    TheNpc* Head() const;
    Slot* FreeSeat() const;
};

}  // namespace game
