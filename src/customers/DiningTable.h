#pragma once

// A table whose seats the walk-in customers sit on: one slot per seat, each with a chair. A seat's
// owner is the seated customer, then the used cup it leaves.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class SlotManager;

class DiningTable : public platform::Component {
    ORBIT_COMPONENT(DiningTable, platform::Component)
public:
    static void declare(platform::TypeBuilder<DiningTable>& t);

    // Played from the start when a customer stands up.
    void PlayEnjoySound();

    platform::Ref<SlotManager> Seats;
    platform::Ref<platform::AudioSource> EnjoySound;
};

}  // namespace game
