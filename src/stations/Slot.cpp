#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(Slot)

void Slot::declare(platform::TypeBuilder<Slot>& t) {
    t.field("TheOwner", &Slot::TheOwner);
}

void Slot::onCreate() {
    // Room for the one owner it holds, made with the place instead of when play first fills it.
    object().reserveChildren(object().childCount() + 1);
}

}  // namespace game
