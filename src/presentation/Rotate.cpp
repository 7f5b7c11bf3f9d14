/*
 * Turns the object each tick by an angle scaled with the frame time, so the rate does not depend
 * on the frame rate.
 */
#include "presentation/Rotate.h"

#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(Rotate)

void Rotate::declare(platform::TypeBuilder<Rotate>& t) {
    t.field("Speed", &Rotate::Speed);
    t.field("Dir", &Rotate::Dir);
}

void Rotate::tick() {
    object().rotate(Dir * Speed * platform::Time::deltaTime(), platform::Space::Self);
}

}  // namespace game
