/*
 * Turns the physics callbacks an object hears into plain lists of names and last values that tests
 * compare, in order of arrival.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CharacterMover.h"
#include "platform/reflect/TypeBuilder.h"

namespace testing_support {

ORBIT_REGISTER(PhysicsProbe)

void PhysicsProbe::onControllerHit(const platform::ControllerHit& hit) {
    hits.push_back(hit.object().name());
    lastNormal = hit.normal;
    lastDirection = hit.moveDirection;
    lastMover = hit.mover;
    // Runs after the hit is recorded, inside the callback itself; an empty teleportOn switches it
    // off.
    if (!teleportOn.empty() && hit.object().name() == teleportOn) object().setPosition(teleportTo);
}

void PhysicsProbe::onTriggerEnter(platform::Collider& other) {
    triggers.push_back("enter " + other.object().name());
}

void PhysicsProbe::onTriggerExit(platform::Collider& other) {
    triggers.push_back("exit " + other.object().name());
}

}  // namespace testing_support
