/*
 * Makes a fresh draw on each enabling and sets every non-null entry on or off, so nothing carries
 * over from the draw before.
 */
#include "presentation/Rand_Obj.h"

#include "platform/math/Random.h"

namespace game {

ORBIT_REGISTER(Rand_Obj)

void Rand_Obj::declare(platform::TypeBuilder<Rand_Obj>& t) {
    t.field("Objs", &Rand_Obj::Objs);
}

void Rand_Obj::onEnable() {
    if (Objs.empty()) return;
    platform::Random& random = platform::Random::instance();
    const bool single = random.range(0, 2) == 1;
    // The upper bound is excluded, so 3 entries give 0, 1 or 2. Drawing a null entry leaves the
    // others hidden.
    const int chosen = single ? random.range(0, static_cast<int>(Objs.size())) : -1;
    for (size_t i = 0; i < Objs.size(); ++i)
        if (Objs[i]) Objs[i]->setActive(!single || static_cast<int>(i) == chosen);
}

}  // namespace game
