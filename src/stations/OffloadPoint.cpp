#include "stations/OffloadPoint.h"

#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(OffloadPoint)

void OffloadPoint::declare(platform::TypeBuilder<OffloadPoint>& t) {
    t.field("UsedTimestamp", &OffloadPoint::UsedTimestamp);
    t.field("theowner", &OffloadPoint::theowner);
}

bool OffloadPoint::CanUse(platform::SceneObject* Owner) {
    const float now = platform::Time::time();
    if (UsedTimestamp < now) theowner.reset();
    if (!theowner) theowner = Owner;
    // Only the holder renews the lease: a refused caller asking every frame must not keep a point
    // alive for a holder that has gone.
    if (!Owner || theowner.get() != Owner) return false;
    UsedTimestamp = now + 1;
    return true;
}

void OffloadPoint::tick() {
    if (UsedTimestamp < platform::Time::time()) theowner.reset();
}

}  // namespace game
