#pragma once

// Small components of the player's world that only mark or hold things.

#include "platform/scene/Component.h"

namespace game {

class Player;

// A floor or area collider under this is a hands-only area: the cart stays, the hands carry.
class HandsArea : public platform::Component {
    ORBIT_COMPONENT(HandsArea, platform::Component)
};

// Where the right and the left hand grip: carts, the hand stack, action areas.
class IkTargets : public platform::Component {
    ORBIT_COMPONENT(IkTargets, platform::Component)
public:
    static void declare(platform::TypeBuilder<IkTargets>& t);
    platform::ObjectRef RH;
    platform::ObjectRef LH;
};

class PlayerCollider : public platform::Component {
    ORBIT_COMPONENT(PlayerCollider, platform::Component)
public:
    static void declare(platform::TypeBuilder<PlayerCollider>& t);
    platform::Ref<Player> TheP;
};

class PlayerCollision : public platform::Component {
    ORBIT_COMPONENT(PlayerCollision, platform::Component)
};

}  // namespace game
