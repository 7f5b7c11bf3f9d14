#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(Slot)

void Slot::declare(platform::TypeBuilder<Slot>& t) {
    t.field("TheOwner", &Slot::TheOwner);
}

void Slot::onCreate() {
    prepare();  // with the place rather than when play first fills it
}

void Slot::prepare() {
    if (reserved_) return;
    reserved_ = true;
    object().reserveChildren(object().childCount() + 1);
}

}  // namespace game
