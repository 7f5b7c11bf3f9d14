/*
 * Punches its object's scale at once or after a delay, each way in ending at DoPulse.
 */
#include "presentation/Bounce.h"

#include "platform/anim/PunchScale.h"

namespace game {

ORBIT_REGISTER(Bounce)

void Bounce::declare(platform::TypeBuilder<Bounce>& t) {
    t.op("DoPulse", &Bounce::DoPulse);
    t.op("_Bounce", &Bounce::_Bounce);
    t.op("DelayBounce", &Bounce::DelayBounce);
}

void Bounce::DoPulse() {
    platform::PunchScale(object(), platform::Vec3(1), 1.5f);
}

void Bounce::_Bounce() {
    DoPulse();
}

void Bounce::DelayBounce(float TheT) {
    // Goes by the operation name given in declare; rename both together.
    invokeLater("DoPulse", TheT);
}

}  // namespace game
