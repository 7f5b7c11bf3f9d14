#pragma once

// A pooled cash bundle. It hops from the till into its place in a cash pile, rests there, and when
// collected hops, spinning, to the player and adds 1 to the wallet on arrival. While it is in the air
// it cannot be collected. Switched off in mid-hop (the world hidden) it finishes at once when it is
// switched on again: a hop into the pile lands in its place, a hop to the player pays its coin.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class TheCash : public platform::Component {
    ORBIT_COMPONENT(TheCash, platform::Component)
public:
    static void declare(platform::TypeBuilder<TheCash>& t);

    // Sends the bundle into `Target` (a place of a pile): a hop when it lies under a pile, else it is
    // put there at once.
    void MoveToTarget(platform::SceneObject* Target);
    // Hops to the player; the collector has already freed the bundle's place.
    void Collected();
    // Pays 1 into the wallet and hands the bundle back to its pool.
    void CollectEnd();
    // Back to its pool unpaid, out of its place, to come out next time as a new bundle.
    void ReturnToPool();

    void onEnable() override;

    bool Moving = false;         // in the air: cannot be collected
    bool init = false;           // enabled at least once since it was last collected
    platform::Vec3 targetpos{};  // world position of the place it was last sent to

private:
    platform::Routine _MoveToTarget(platform::ObjectRef Target);
    platform::Routine CollectAnimate(platform::ObjectRef TargetEnd);
    // Puts the bundle at `where` and, when the place it was sent to belongs to a grid, saves the
    // grid's count.
    void Land(platform::Vec3 where);

    platform::ObjectRef sentTo_;  // the place of the last MoveToTarget
    bool collecting_ = false;     // on its way to the player
};

}  // namespace game
