#pragma once

// A hired carrier. It shuttles between its pick-up grids (trays, crate pads, cash piles) and one
// drop-off station, passing through its door first on every trip, and stands three seconds at each
// end: at a grid it takes one item per 0.3 s into its own swaying stack (a cash bundle per 0.1 s,
// turned into ten coins for the player), at the station it hands one over per 0.1 s once the
// station's gauge is full, in three-second rounds until its stack is empty. Its stack size and speed
// come from the workers' upgrade levels.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class Animator;
}

namespace game {

class Door;
class SlotManager;
class Stack;
class StackRemover;
class Timer;

class Helper : public platform::Component {
    ORBIT_COMPONENT(Helper, platform::Component)
public:
    static void declare(platform::TypeBuilder<Helper>& t);

    // Stack size and walking speed from the workers' upgrade levels.
    void Refreshtats();

    void onStart() override;
    void tick() override;

    platform::Ref<StackRemover> stackremover;             // the drop-off station
    platform::Ref<SlotManager> SlotTarget;                // the current pick-up grid
    std::vector<platform::Ref<SlotManager>> SlotTargets;  // the pick-up grids to choose from
    platform::ObjectRef Target;                           // where it is going; none: choose
    float WaitTime = 0;          // seconds stood at the target since the last decision
    float MoveSeed = 2;          // units per second
    float CollectTimestamp = 0;  // game clock: earliest next pick-up
    platform::Ref<Stack> TheStack;
    float ReleaseTimestamp = 0;  // game clock: earliest next hand-over
    platform::Ref<platform::Animator> Anim;
    float StartMoveSeed = 2;
    int StartCapacitySize = 3;
    platform::Ref<Door> Thedoor;  // walked through first on every trip
    bool MoveToDoor = false;      // the current trip still has to pass the door
    bool UseHandcart = false;     // the hands stay on the stack's grips even when it is empty

private:
    void Hands();
    void Choose();
    void Walk(platform::Vec3 goal);
    void Stand();
    void Take(SlotManager& grid);
    void Give();
    void Face(platform::Vec3 point);
    bool AtPickUp() const;
    // The point a target is reached at: the gauge under it, if it has one.
    platform::Vec3 GoalOf(platform::SceneObject& target);

    platform::ObjectRef goalOf_;  // the target the gauge below was looked up for
    platform::Ref<Timer> goalGauge_;
    std::vector<SlotManager*>
        stocked_;  // empty between choices; its room is kept, so choosing allocates nothing
};

}  // namespace game
