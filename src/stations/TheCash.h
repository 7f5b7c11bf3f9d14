#pragma once

// A pooled cash bundle resting in a cash pile or hopping. When collected it hops, spinning, to the
// player and adds 1 to the wallet on arrival; while it is in the air it cannot be collected.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class TheCash : public platform::Component {
    ORBIT_COMPONENT(TheCash, platform::Component)
public:
    static void declare(platform::TypeBuilder<TheCash>& t);

    // Hops to the player; the collector has already freed the bundle's place.
    void Collected();
    // Pays 1 into the wallet and hands the bundle back to its pool.
    void CollectEnd();

    bool Moving = false;         // in the air: cannot be collected
    bool init = false;           // enabled at least once since it was last collected
    platform::Vec3 targetpos{};  // world position of the place it was last sent to

private:
    platform::Routine CollectAnimate(platform::ObjectRef TargetEnd);
};

}  // namespace game
