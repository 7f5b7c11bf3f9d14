/*
 * Moves cups from a receiver to a belt in two stages: one tick picks TargetCup, and a later one
 * asks the belt to take it. Both stages wait while NextToLoad offers nothing.
 */
#include "stations/FillCups.h"

#include "platform/time/Clock.h"
#include "stations/ConveyorBelt.h"
#include "stations/StackRemover.h"
#include "stations/Tank.h"

namespace game {

ORBIT_REGISTER(FillCups)

void FillCups::declare(platform::TypeBuilder<FillCups>& t) {
    t.field("stacks", &FillCups::stacks);
    t.field("TargetCup", &FillCups::TargetCup);
    t.field("waittimestamp", &FillCups::waittimestamp);
    t.field("conveyorbelt", &FillCups::conveyorbelt);
    t.field("TargetTank", &FillCups::TargetTank);
    t.op("PauseMove", &FillCups::PauseMove);
}

void FillCups::PauseMove() {}

void FillCups::tick() {
    if (waittimestamp > platform::Time::time()) return;
    StackRemover* from = stacks.get();
    ConveyorBelt* belt = conveyorbelt.get();
    if (!from || !belt) return;
    platform::SceneObject* next = belt->NextToLoad(*from);
    if (!next) return;
    // The cup loaded is the one remembered, not `next`. A refused load keeps TargetCup, so the
    // following tick tries again.
    if (!TargetCup)
        TargetCup = next;
    else if (belt->LoadFrom(*from, TargetCup.get()))
        TargetCup.reset();
}

}  // namespace game
