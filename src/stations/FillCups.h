#pragma once

// The loader of a filling belt: cups the player drops into its receiver go onto the belt's entry slot
// one at a time, top of the column first, as fast as the entry slot frees.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class ConveyorBelt;
class StackRemover;
class Tank;

class FillCups : public platform::Component {
    ORBIT_COMPONENT(FillCups, platform::Component)
public:
    static void declare(platform::TypeBuilder<FillCups>& t);

    // Called as the receiver takes a cup. Taking one does not hold loading back.
    void PauseMove();

    void tick() override;

    platform::Ref<StackRemover> stacks;  // the cups dropped by the player
    platform::ObjectRef TargetCup;       // the cup being loaded
    float waittimestamp = 0;             // game clock: loading waits until then
    platform::Ref<ConveyorBelt> conveyorbelt;
    platform::Ref<Tank> TargetTank;
};

}  // namespace game
