/*
 * Moves the pivot part of the way to a target's local pose per call, so a caller must repeat it
 * each frame.
 */
#include "progression/PlanetCam.h"

#include "platform/math/Math.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(PlanetCam)

void PlanetCam::declare(platform::TypeBuilder<PlanetCam>& t) {
    t.field("MoveSpeed", &PlanetCam::MoveSpeed);
    t.field("Pivot", &PlanetCam::Pivot);
    t.field("DefaultPivot", &PlanetCam::DefaultPivot);
    t.field("CafePivot", &PlanetCam::CafePivot);
    t.field("waittime", &PlanetCam::waittime);
    t.op("SetPivot", &PlanetCam::SetPivot);
}

void PlanetCam::SetPivot(platform::SceneObject* Target) {
    platform::SceneObject* pivot = Pivot.get();
    if (!pivot || !Target) return;
    const float dt = platform::Time::deltaTime();
    // At a dt of 0.02 this covers 0.1 of the distance but 0.4 of the turn, so turning settles well
    // before moving.
    pivot->setLocalPosition(platform::math::Lerp(pivot->localPosition(), Target->localPosition(), dt * 5));
    pivot->setLocalRotation(platform::math::Slerp(pivot->localRotation(), Target->localRotation(), dt * 20));
}

}  // namespace game
