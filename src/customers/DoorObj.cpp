/*
 * Swings a door leaf open to one side, holds it while requests keep coming, then lets it swing
 * shut with a fading wobble. Open starts ticking and renews a half-second deadline; tick compares
 * the clock with that deadline to choose between opening and closing. After more than a second of
 * closing the leaf is set exactly shut and ticking stops until the next Open.
 */
#include "customers/DoorObj.h"

#include "customers/Door.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(DoorObj)

void DoorObj::declare(platform::TypeBuilder<DoorObj>& t) {
    t.field("FrontOpenRot", &DoorObj::FrontOpenRot);
    t.field("BackOpenRot", &DoorObj::BackOpenRot);
    t.field("IsOpen", &DoorObj::IsOpen);
    t.field("IsFront", &DoorObj::IsFront);
    t.field("OpenSpeed", &DoorObj::OpenSpeed);
    t.field("opentimestamp", &DoorObj::opentimestamp);
    t.field("closedtimestamp", &DoorObj::closedtimestamp);
    t.field("BounceTimestamp", &DoorObj::BounceTimestamp);
    t.field("Bounce", &DoorObj::Bounce);
    t.field("range", &DoorObj::range);
    t.field("Maxrange", &DoorObj::Maxrange);
    t.field("multiplier", &DoorObj::multiplier);
    t.field("TheBounce", &DoorObj::TheBounce);
    t.op("Open", &DoorObj::Open);
}

void DoorObj::onStart() {
    // A shut leaf costs nothing until somebody comes.
    setTickEnabled(false);
}

void DoorObj::Open(bool isfront) {
    setTickEnabled(true);
    opentimestamp = platform::Time::time() + 0.5f;
    // A leaf already open only gets its deadline renewed, so a second person from the other side
    // cannot flip it.
    if (IsOpen) return;
    IsOpen = true;
    IsFront = isfront;
    range = Maxrange;
}

void DoorObj::tick() {
    const float now = platform::Time::time();
    const float dt = platform::Time::deltaTime();
    if (opentimestamp < now) {
        // Nobody asked for half a second: swing shut, wobbling afresh. The wobble starts over once, as
        // the closing starts, so that it dies out as the leaf comes to rest.
        if (IsOpen) range = Maxrange;
        IsOpen = false;
    } else if (IsOpen) {
        SwingTo((IsFront ? FrontOpenRot : BackOpenRot) + Bounce, dt);
        // Restarts the closing time, which would otherwise carry over from the last closing and
        // stop the next one too early.
        closedtimestamp = 0;
        if (BounceTimestamp < now) Wobble(now);
        return;
    }
    if (BounceTimestamp < now) Wobble(now);
    SwingTo(Bounce, dt);
    closedtimestamp += dt;
    if (closedtimestamp > 1) {
        setTickEnabled(false);
        // The swing covers only a share of the remaining angle each frame, so the leaf is put
        // exactly at rest here.
        object().setLocalEulerAngles({0, 0, 0});
    }
    // Runs on every closing frame, so CloseDoor is called repeatedly.
    if (Door* door = getComponentInParent<Door>()) door->CloseDoor();
}

// Swaps sides every 0.2 s with a shrinking swing. With range 20 and multiplier 1 the factors of
// TheBounce are -20, 15, -10, 5 and 0, so it is still after about 0.8 s, before the leaf stops
// ticking.
void DoorObj::Wobble(float now) {
    multiplier = -multiplier;
    Bounce = TheBounce * (range * multiplier);
    BounceTimestamp = now + 0.2f;
    if (range > 0) range -= 5;
}

// Turns by the fraction OpenSpeed * dt of what is left: speed 5 at 0.02 s covers a tenth, so the
// leaf slows as it nears its target.
void DoorObj::SwingTo(platform::Vec3 euler, float dt) {
    platform::SceneObject& leaf = object();
    leaf.setLocalRotation(
        platform::math::Slerp(leaf.localRotation(), platform::math::Euler(euler), OpenSpeed * dt));
}

}  // namespace game
