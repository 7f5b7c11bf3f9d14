#pragma once

// The walk-in customers of one counter, from arrival to departure: it takes them from the customer
// pool, walks them up its line of places to the counter, lets the head buy, sends buyers to a free
// seat at its tables (or out), walks leavers through the door to the end point and hands them back
// to the pool there. Every customer it spawned that is still out is in exactly one of its three lists.

#include "customers/Emotion.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <array>
#include <vector>

namespace game {

class Counter;
class DiningTable;
class Door;
class Slot;
class SlotManager;

class QueLine : public platform::Component {
    ORBIT_COMPONENT(QueLine, platform::Component)
public:
    static void declare(platform::TypeBuilder<QueLine>& t);

    void onStart() override;
    // Spawn, the line, the leavers, the seated, then the head.
    void tick() override;

    // --- asked by the player, the counter and the customers
    // Keeps the head patient while it has no cup yet.
    void StopWaitTime();
    bool BuyerOnCounter();
    bool SeatAvailable();
    bool GetSeat(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion);
    void NpcSeat(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion, Slot* TheSlot);
    void NpcFinished(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion);

    void CreateNpc();

    platform::Ref<SlotManager> slotman;  // the places; Slots[0] at the counter, the last is the tail
    platform::ObjectRef SpawnPos;
    platform::ObjectRef EndPos;
    std::vector<platform::ObjectRef> npcs;          // in the line, in spawn order
    std::vector<platform::ObjectRef> Seatnpcs;      // walking to or on a seat
    std::vector<platform::ObjectRef> Finishednpcs;  // walking out
    platform::Ref<Counter> TheCounter;
    float Spawntimestamp = 0;  // game clock of the next spawn
    platform::ObjectRef QueExitPos;
    std::vector<platform::Ref<DiningTable>> tables;  // in search order
    platform::Ref<Door> TheDoor;                     // may be unset
    bool smoothieiconshown = false;
    float starttimstamp = 0;  // game clock: until then customers appear on the tail place

private:
    void NpcMan();
    void SeatMan();
    void FinishedMan();
    Slot* FreeSeat();
    Slot* Place(int index) const;
    Slot* Head() const { return Place(0); }
    // The place's current owner, if it is a live object.
    static platform::SceneObject* OwnerOf(const Slot* place);
    void Advance(platform::SceneObject& npc);
    void OpenDoorNear(const platform::SceneObject& npc);
    platform::Routine MoveToQueExit(platform::ObjectRef Which);

    // A step of a customer toward a point, at walking speed.
    void WalkTowards(platform::SceneObject& npc, platform::Vec3 target);

    std::vector<platform::ObjectRef> pass_;  // the list a pass walks, reused; passes never nest
    uint64_t listsChanged_ = 0;              // moves with every change this component makes to its lists

    // The last steps written, one per customer lately walked: a customer standing on its place would
    // otherwise be put again every frame where it stands, marking it and all it carries moved.
    struct Stride {
        const platform::SceneObject* npc = nullptr;
        const platform::SceneObject* parent = nullptr;
        uint64_t parentPose = 0;
        platform::Vec3 to{0};     // the world point written
        platform::Vec3 local{0};  // the local position that came out of it
    };
    std::array<Stride, 16> strides_{};
    size_t nextStride_ = 0;
};

}  // namespace game
