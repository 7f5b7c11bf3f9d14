#pragma once

// The component on every movable item (cups, crates, produce): its life step, and the hop flights
// that carry it to a point or to a transform that may move while it flies.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

// The life step of a cup.
enum class Step { Empty, Fill, Straw, Drinking, Used };
ORBIT_ENUM(Step, Empty, Fill, Straw, Drinking, Used)

class TheItem : public platform::Component {
    ORBIT_COMPONENT(TheItem, platform::Component)
public:
    static void declare(platform::TypeBuilder<TheItem>& t);

    // --- life step
    // False, and nothing redrawn, when the item is already at `Which`.
    bool SetStep(Step Which);
    // One step on, never past Used.
    void NextStep();

    // --- flights. Starting one stops every routine of the item first.
    // Ignored while a flight to a point is under way.
    void MoveToPos(platform::Vec3 Target);
    // Replaces any flight. An item thrown to a dustbin or an animal joins it at once and is switched
    // off on arrival; one landing in a slot grid saves the grid's occupied count.
    void MoveToTarget(platform::SceneObject* Target);
    void StopCorutines();
    // Throws the item away: it drifts to the camera, shrinks for 3 s and is switched off.
    void DestroyItem();
    // Frames for `items` items each running all of its routines at once, kept for play: a pool
    // knows how many items it holds, so none of their flights takes from the heap mid-play.
    void KeepFlightRoom(size_t items);

    // A flight cut off by its world being hidden lands when the item shows again; one cut off by
    // the item itself being switched off (back to its pool) is dropped.
    void onEnable() override;
    void onDisable() override;

    Step ActiveStep = Step::Empty;
    bool IsMoving = false;     // flying to a target: slot grids do not hand it out
    bool StackMoving = false;  // flying to a point
    float duration = 1;        // seconds: the time scale of a flight
    float VectorArc = 0.4f;    // units of lift per step of a flight
    float MinDist = 0.5f;      // arrival radius

private:
    platform::Routine _MoveToPos(platform::Vec3 Target);
    platform::Routine _MoveToTarget(platform::ObjectRef Target);
    platform::Routine DestroyItem(platform::ObjectRef Which);
    void RefreshCup();
    void Land();

    platform::ObjectRef goal_;  // of the flight to a target
    platform::Vec3 point_{0};   // of the flight to a point
    bool cutOff_ = false;       // a flight ended by the world being hidden
};

}  // namespace game
