/*
 * Registers four marker components and declares fields for the two that hold references.
 */
#include "player/PlayerMarkers.h"

#include "platform/reflect/TypeBuilder.h"

#include "player/Player.h"

namespace game {

ORBIT_REGISTER(HandsArea)
ORBIT_REGISTER(IkTargets)
ORBIT_REGISTER(PlayerCollider)
ORBIT_REGISTER(PlayerCollision)

void IkTargets::declare(platform::TypeBuilder<IkTargets>& t) {
    // Player::Grip copies both into IKControl, or clears both when its target lacks IkTargets.
    t.field("RH", &IkTargets::RH);
    t.field("LH", &IkTargets::LH);
}

void PlayerCollider::declare(platform::TypeBuilder<PlayerCollider>& t) {
    t.field("TheP", &PlayerCollider::TheP);
}

}  // namespace game
