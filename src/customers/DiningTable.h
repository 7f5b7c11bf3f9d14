#pragma once

// A dining table: its seats (one slot and one chair each), the pile its customers pay into, and its
// sounds. A seat's owner is the seated customer, then the used cup it leaves behind.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class CashStack;
class SlotManager;

class DiningTable : public platform::Component {
    ORBIT_COMPONENT(DiningTable, platform::Component)
public:
    static void declare(platform::TypeBuilder<DiningTable>& t);

    // "COLLECT CASH" over the pile, kept up 0.3 s from now.
    void ShowCollectNotification();

    // --- sounds
    void PlayEnjoySound();
    // Drinking keeps sounding while this is called at least every half second.
    void PlayDrinkSound();
    void DeactivateSound();

    // Run by the seat grid once it has put back its saved cups: their chairs turn out.
    void FliesRefresh();

    platform::Ref<SlotManager> Seats;
    platform::Ref<CashStack> cashstack;
    platform::Ref<platform::AudioSource> DrinkingSound;
    platform::Ref<platform::AudioSource> EnjoySound;  // a customer stands up
    float Playtimestamp = 0;                          // game clock: drinking sounds until then
    platform::ObjectRef Notification;                 // the live "COLLECT CASH"
};

}  // namespace game
