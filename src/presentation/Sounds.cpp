/*
 * Exposes the entry's three values by name to the reflection system; no sound is played here.
 */
#include "presentation/Sounds.h"

namespace game {

ORBIT_REGISTER(Sounds)

void Sounds::declare(platform::TypeBuilder<Sounds>& t) {
    t.field("WhichSound", &Sounds::WhichSound);
    t.field("TheSound", &Sounds::TheSound);
    t.field("Volume", &Sounds::Volume);
}

}  // namespace game
