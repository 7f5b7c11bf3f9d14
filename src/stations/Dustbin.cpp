/*
 * Eases a lid between its open pose and its unrotated one. OpenLid turns ticking on, and tick
 * turns it off once the closing time is spent.
 */
#include "stations/Dustbin.h"

#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(Dustbin)

void Dustbin::declare(platform::TypeBuilder<Dustbin>& t) {
    t.field("LidTrans", &Dustbin::LidTrans);
    t.field("OpenTrans", &Dustbin::OpenTrans);
    t.field("Speed", &Dustbin::Speed);
    t.field("IsOpen", &Dustbin::IsOpen);
    t.field("timestamp", &Dustbin::timestamp);
    t.field("closetime", &Dustbin::closetime);
    t.op("OpenLid", &Dustbin::OpenLid);
}

// Calling it again prolongs the opening: calls at 10.0 and 10.6 hold the lid until 11.6. Zeroing
// closetime gives the next closing its full time, even when this call interrupts one.
void Dustbin::OpenLid() {
    closetime = 0;
    timestamp = platform::Time::time() + 1;
    IsOpen = true;
    setTickEnabled(true);
}

void Dustbin::tick() {
    const float dt = platform::Time::deltaTime();
    platform::SceneObject* lid = LidTrans.get();
    if (IsOpen) {
        if (lid && OpenTrans)
            lid->setLocalRotation(
                platform::math::Slerp(lid->localRotation(), OpenTrans->localRotation(), Speed * dt));
        if (timestamp < platform::Time::time()) IsOpen = false;
        return;
    }
    if (lid)
        lid->setLocalRotation(
            platform::math::Slerp(lid->localRotation(), platform::math::kIdentity, Speed * dt));
    closetime += dt;
    // Each Slerp covers a share of the angle left, about 10% at Speed 5 and a 0.02 s frame, so
    // time rather than angle ends the closing.
    if (closetime > 3) setTickEnabled(false);
}

}  // namespace game
