/*
 * Runs a walk-in line frame by frame: tick spawns a customer when the tail place is free, walks
 * the three customer lists in turn, then lets the owner of the first place lose patience or, if it
 * already has its cup, go on to a seat. A place is claimed by setting both the slot's TheOwner and
 * the customer's TargetSlot: the walking passes follow the target, while the searches for a free
 * place look at the owner. NpcSeat and NpcFinished move customers between lists, also from inside
 * a running pass, and so raise listsChanged_.
 */
#include "customers/QueLine.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "customers/Chair.h"
#include "customers/Counter.h"
#include "customers/DiningTable.h"
#include "customers/Door.h"
#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Clock.h"
#include "player/TheItem.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"

#include <algorithm>

#include <cstring>

namespace game {

ORBIT_REGISTER(QueLine)

void QueLine::declare(platform::TypeBuilder<QueLine>& t) {
    t.field("slotman", &QueLine::slotman);
    t.field("SpawnPos", &QueLine::SpawnPos);
    t.field("EndPos", &QueLine::EndPos);
    t.field("npcs", &QueLine::npcs);
    t.field("Seatnpcs", &QueLine::Seatnpcs);
    t.field("Finishednpcs", &QueLine::Finishednpcs);
    t.field("TheCounter", &QueLine::TheCounter);
    t.field("Spawntimestamp", &QueLine::Spawntimestamp);
    t.field("QueExitPos", &QueLine::QueExitPos);
    t.field("tables", &QueLine::tables);
    t.field("TheDoor", &QueLine::TheDoor);
    t.field("smoothieiconshown", &QueLine::smoothieiconshown);
    t.field("starttimstamp", &QueLine::starttimstamp);
    t.op("StopWaitTime", &QueLine::StopWaitTime);
}

namespace {

constexpr float kWalkSpeed = 2;  // units per second
constexpr float kArrived = 0.1f;
constexpr float kDoorReach = 1;
constexpr float kSpawnEvery = 1;  // seconds
constexpr float kStartDelay = 5;
constexpr float kStepOutTime = 0.5f;
constexpr float kWalkBlend = 0.5f;  // "V" while walking
const platform::Vec3 kDoorPointOffset{-0.5f, 0, 0};

using List = std::vector<platform::ObjectRef>;

bool Contains(const List& list, const platform::SceneObject* npc) {
    return std::any_of(list.begin(), list.end(), [npc](const platform::ObjectRef& r) { return r == npc; });
}

// Erases the first match and keeps the order of the rest, which NpcMan relies on to walk the line
// from front to back. The result tells the caller whether the customer was in this list at all.
bool Remove(List& list, const platform::SceneObject* npc) {
    const auto it =
        std::find_if(list.begin(), list.end(), [npc](const platform::ObjectRef& r) { return r == npc; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool Near(const platform::SceneObject& npc, platform::Vec3 point, float reach) {
    return platform::math::Distance(npc.position(), point) < reach;
}

platform::Animator* AnimOf(const platform::SceneObject& npc) {
    const TheNpc* visit = npc.getComponent<TheNpc>();
    return visit ? visit->Anim.get() : nullptr;
}

void SetWalk(const platform::SceneObject& npc, float v) {
    if (platform::Animator* anim = AnimOf(npc)) anim->setFloat("V", v);
}

// A step can send customers on in the middle of a pass (buying, giving up, standing up): walk a copy
// of the list, kept in `pass` so that steady play allocates nothing, and skip those that have left
// the list meanwhile (while no step has changed a list here, and it holds as many as the copy, the
// copy is the list). `step` returns false to end the pass.
template <class Fn>
void EachStillIn(const List& list, List& pass, const uint64_t& changes, Fn step) {
    pass.assign(list.begin(), list.end());
    // `changes` refers to the live counter, so once a step calls NpcSeat or NpcFinished the two
    // values differ and the rest of the pass asks Contains for each customer. The size check also
    // notices a list that grew or shrank without the counter moving. Customers added during the
    // pass wait for the next one.
    const uint64_t copied = changes;
    for (const platform::ObjectRef& ref : pass) {
        platform::SceneObject* npc = ref.get();
        if (npc && ((changes == copied && list.size() == pass.size()) || Contains(list, npc)) && !step(npc))
            return;
    }
}

}  // namespace

// Steps at most speed times frame time and stops at the target: at 60 frames per second that is
// 2/60, about 0.033 units, so a place one unit away takes half a second. The caller decides about
// arrival, facing and animation.
void QueLine::WalkTowards(platform::SceneObject& npc, platform::Vec3 target) {
    const platform::Vec3 to =
        platform::math::MoveTowards(npc.position(), target, kWalkSpeed * platform::Time::deltaTime());
    const platform::SceneObject* parent = npc.parent();
    const uint64_t parentPose = parent ? parent->poseVersion() : 0;
    Stride* last = nullptr;
    for (Stride& s : strides_)
        if (s.npc == &npc) last = &s;
    // The same point under the same unmoved parent, and nothing moved the customer since: writing it
    // again would give the very local position it holds.
    if (last && last->parent == parent && last->parentPose == parentPose &&
        platform::math::SameBits(last->to, to) && platform::math::SameBits(last->local, npc.localPosition()))
        return;
    npc.setPosition(to);
    if (!last) {
        // The table is a ring of 16. With more walkers than that the oldest entry is overwritten,
        // and its customer merely has its position written once more. The pointers kept here are
        // compared, not followed, so an entry may outlive its customer.
        last = &strides_[nextStride_];
        nextStride_ = (nextStride_ + 1) % strides_.size();
    }
    *last = {&npc, parent, parentPose, to, npc.localPosition()};
}

void QueLine::onStart() {
    starttimstamp = platform::Time::time() + kStartDelay;
    // No more customers are out at once than the pool stocks for a busy cafe.
    GameManager* gm = GameManager::instance.get();
    // The clamp matters because a negative stock cast to size_t would ask for an enormous
    // reservation. Without a pool the lists simply grow as needed.
    if (const PoolManager* pools = gm ? gm->poolman.get() : nullptr)
        for (auto* list : {&npcs, &Seatnpcs, &Finishednpcs, &pass_})
            list->reserve(static_cast<size_t>(std::max(pools->NpcStock, 0)));
}

// Gives null for a missing grid or an index outside it, so asking for the place ahead of place 0,
// or for the head of an empty grid, needs no check by the caller.
Slot* QueLine::Place(int index) const {
    const SlotManager* grid = slotman.get();
    if (!grid || index < 0 || index >= static_cast<int>(grid->Slots.size())) return nullptr;
    return grid->Slots[static_cast<size_t>(index)].get();
}

platform::SceneObject* QueLine::OwnerOf(const Slot* place) {
    return place ? place->TheOwner.get() : nullptr;
}

void QueLine::tick() {
    const SlotManager* grid = slotman.get();
    Slot* tail = grid && !grid->Slots.empty() ? grid->Slots.back().get() : nullptr;
    if (tail && !OwnerOf(tail) && Spawntimestamp < platform::Time::time()) {
        // Set before the attempt, so a creation that returns early is also tried again a second
        // later at the soonest, not on the next frame.
        Spawntimestamp = platform::Time::time() + kSpawnEvery;
        CreateNpc();
    }
    // A buyer that NpcMan sends to a seat or out takes its first step there in this same frame,
    // since the other two passes follow. One that stands up in SeatMan joins the leavers' pass on
    // the next frame.
    NpcMan();
    FinishedMan();
    SeatMan();
    // Looked up after the passes, because they may have moved someone onto or off the first place.
    // Owning the place is what counts: the wait already runs while its new owner is still walking
    // up to it.
    platform::SceneObject* head = OwnerOf(Head());
    TheNpc* visit = head ? head->getComponent<TheNpc>() : nullptr;
    if (!visit) return;
    if (!visit->TheCup) {
        visit->AddWaitTime();
    } else if (SeatAvailable()) {
        // A buyer kept at the counter for want of a seat goes as soon as one frees.
        if (Counter* counter = TheCounter.get()) counter->RemoveCustomer();
    }
}

void QueLine::CreateNpc() {
    const SlotManager* grid = slotman.get();
    if (!grid || grid->Slots.empty()) return;
    Slot* tail = grid->Slots.back().get();
    if (!tail) return;
    const bool guided = platform::Prefs::getInt(keys::Tutorial) == 0;
    // During the first five seconds, or for as long as the Tutorial pref reads 0, customers start
    // on the tail place itself instead of walking in from SpawnPos. Started at game clock 12, the
    // line switches to SpawnPos at 17.
    const platform::SceneObject* spawn =
        guided || platform::Time::time() < starttimstamp ? &tail->object() : SpawnPos.get();
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    platform::SceneObject* npc = pools ? pools->GetNpc(&object()) : nullptr;
    if (!npc) return;
    TheNpc* visit = npc->getComponent<TheNpc>();
    SlotOwner* owner = npc->getComponent<SlotOwner>();
    if (!visit || !owner) return;
    // The customer comes from a pool and may carry the state of an earlier visit, so it is reset
    // before it enters the line. ResetVisit leaves type and CurrentPos alone; they are set here.
    visit->ResetVisit();
    visit->type = TheNpc::npctype::icecream;
    if (spawn) npc->setPositionAndRotation(spawn->position(), spawn->rotation());
    npcs.push_back(npc->ref());
    ++listsChanged_;
    // Places are numbered from the counter, so with six slots a newcomer starts at 5 and counts
    // down to 0. List, owner and target are all set in this call, which makes the tail taken at
    // once and holds back the next spawn.
    visit->CurrentPos = static_cast<int>(grid->Slots.size()) - 1;
    tail->TheOwner = npc->ref();
    owner->TargetSlot = tail;
}

// Moves the claim one place forward; the walking follows in later steps. The caller must have
// checked that the customer has both components and that the place ahead is free, since its owner
// is overwritten here. The old place is released only if this customer still owns it.
void QueLine::Advance(platform::SceneObject& npc) {
    TheNpc* visit = npc.getComponent<TheNpc>();
    SlotOwner* owner = npc.getComponent<SlotOwner>();
    if (Slot* left = Place(visit->CurrentPos); left && OwnerOf(left) == &npc) left->TheOwner.reset();
    --visit->CurrentPos;
    Slot* next = Place(visit->CurrentPos);
    owner->TargetSlot = next;
    if (next) next->TheOwner = npc.ref();
}

void QueLine::OpenDoorNear(const platform::SceneObject& npc) {
    if (Door* door = TheDoor.get(); door && Near(npc, door->object().position(), kDoorReach))
        door->OpenDoor(npc.position());
}

// The list is in spawn order, so the front customer is handled first and the place it gives up can
// be taken by the one behind within the same pass: when place 1 moves to 0, place 2 sees 1 free at
// once.
void QueLine::NpcMan() {
    EachStillIn(npcs, pass_, listsChanged_, [&](platform::SceneObject* npc) {
        TheNpc* visit = npc->getComponent<TheNpc>();
        const SlotOwner* owner = npc->getComponent<SlotOwner>();
        const Slot* target = owner ? owner->TargetSlot.get() : nullptr;
        if (!visit || !target) return true;
        const platform::Vec3 goal = target->object().position();
        WalkTowards(*npc, goal);
        if (Near(*npc, goal, kArrived)) {
            if (platform::Animator* anim = visit->Anim.get()) {
                // Come to rest it stays there: every animator has "V", so writing it back changes nothing.
                const float v = anim->getFloat("V");
                // "V" falls by one per second, so from the walking value 0.5 the customer blends
                // to standing in half a second.
                const float eased = platform::math::MoveTowards(v, 0, platform::Time::deltaTime());
                if (!platform::math::SameBits(eased, v)) anim->setFloat("V", eased);
            }
            if (visit->CurrentPos > 0 && !OwnerOf(Place(visit->CurrentPos - 1))) {
                Advance(*npc);
                // The flag belongs to the line and not to the customer: the first one to take the
                // head place gets the icon, and nothing in this class clears it again.
                if (visit->CurrentPos == 0 && !smoothieiconshown) {
                    smoothieiconshown = true;
                    if (Emotion* icon = visit->TheEmotion.get())
                        icon->ShowEmotion(Emotion::TheEmotion::Smoothie);
                }
            }
            if (visit->CurrentPos == 0) {
                // Asked again on each frame the customer is at its goal and holds place 0,
                // including the frame in which it took that place just above. Buying may send it
                // to a seat or out, so OnCounter is set only if it is still in the line.
                if (Counter* counter = TheCounter.get()) counter->Buy();
                if (Contains(npcs, npc)) visit->OnCounter = true;
            }
        } else {
            SetWalk(*npc, kWalkBlend);
            npc->lookAt(goal);
            // The head place is taken only from place 1, once arrived there.
            if (visit->CurrentPos > 1 && !OwnerOf(Place(visit->CurrentPos - 1))) Advance(*npc);
        }
        OpenDoorNear(*npc);
        return true;
    });
}

void QueLine::SeatMan() {
    EachStillIn(Seatnpcs, pass_, listsChanged_, [&](platform::SceneObject* npc) {
        TheNpc* visit = npc->getComponent<TheNpc>();
        const SlotOwner* owner = npc->getComponent<SlotOwner>();
        Slot* seat = owner ? owner->TargetSlot.get() : nullptr;
        if (!visit || !seat) return true;
        const platform::Vec3 goal = seat->object().position();
        WalkTowards(*npc, goal);
        if (!Near(*npc, goal, kArrived)) {
            npc->lookAt(goal);
            SetWalk(*npc, kWalkBlend);
            return true;
        }
        // It turns to the seat's own direction on arrival; until then it faces the way it walks.
        npc->setRotation(seat->object().rotation());
        SetWalk(*npc, 0);
        visit->AddSitTime();
        // Standing up sends it out within this call; it no longer sits down.
        if (!Contains(Seatnpcs, npc)) return true;
        platform::Animator* anim = visit->Anim.get();
        // The state check makes this a single transition: the pose, the cup's step and the chair
        // change together on arrival and are not repeated on later frames while "Sit" is the
        // current state.
        if (anim && anim->currentState() != "Sit") {
            anim->Play("Sit");
            if (platform::SceneObject* cup = visit->TheCup.get())
                if (TheItem* item = cup->getComponent<TheItem>()) item->SetStep(Step::Drinking);
            if (Chair* chair = seat->getComponent<Chair>()) chair->Using();
        }
        return true;
    });
}

void QueLine::FinishedMan() {
    const Door* door = TheDoor.get();
    const platform::SceneObject* end = EndPos.get();
    EachStillIn(Finishednpcs, pass_, listsChanged_, [&](platform::SceneObject* npc) {
        TheNpc* visit = npc->getComponent<TheNpc>();
        if (!visit) return true;
        // Leavers go by way of the door first, and once ReachedDoor is set straight on to the end
        // point. Without a door the first leg is skipped; without an end point they stay where
        // they are and remain in the list.
        if (visit->ReachedDoor || !door) {
            if (end) {
                WalkTowards(*npc, end->position());
                if (Near(*npc, end->position(), kArrived)) {
                    SetWalk(*npc, 0);
                    Remove(Finishednpcs, npc);
                    ++listsChanged_;
                    if (Emotion* icon = visit->TheEmotion.get()) icon->StopEmotions();
                    npc->setActive(false);
                    // One disappearance per frame; the rest walk on next frame.
                    return false;
                }
                npc->lookAt(end->position());
                SetWalk(*npc, kWalkBlend);
            }
        } else {
            // The offset is added in world axes, so turning the door does not turn it. Coming
            // within one unit of this point is enough to start the second leg.
            const platform::Vec3 doorPoint = door->object().position() + kDoorPointOffset;
            WalkTowards(*npc, doorPoint);
            npc->lookAt(doorPoint);
            SetWalk(*npc, kWalkBlend);
            if (Near(*npc, doorPoint, kDoorReach)) visit->ReachedDoor = true;
        }
        OpenDoorNear(*npc);
        return true;
    });
}

// Runs alongside the list passes, so for its half second the customer is stepped both toward the
// exit point and toward its new goal. At 60 steps per second that is about 30 steps of 1/30 unit,
// some one unit in all. References are read anew each round because objects can vanish during the
// wait.
platform::Routine QueLine::MoveToQueExit(platform::ObjectRef Which) {
    float remaining = kStepOutTime;
    do {
        remaining -= platform::Time::deltaTime();
        platform::SceneObject* npc = Which.get();
        const platform::SceneObject* exit = QueExitPos.get();
        if (!npc || !exit) co_return;
        WalkTowards(*npc, exit->position());
        co_await platform::WaitSeconds(0.00001f);
    } while (remaining > 0);
}

void QueLine::StopWaitTime() {
    platform::SceneObject* head = OwnerOf(Head());
    TheNpc* visit = head ? head->getComponent<TheNpc>() : nullptr;
    if (visit && !visit->TheCup) visit->StopWaitTime();
}

bool QueLine::BuyerOnCounter() {
    platform::SceneObject* head = OwnerOf(Head());
    const TheNpc* visit = head ? head->getComponent<TheNpc>() : nullptr;
    return visit && visit->OnCounter;
}

// Returns the first free seat in table order, so the first tables fill up before later ones.
// Tables switched off are passed over. A used cup left behind owns its seat too, and so keeps it
// from being offered.
Slot* QueLine::FreeSeat() {
    for (const platform::Ref<DiningTable>& table : tables) {
        const DiningTable* t = table.get();
        if (!t || !t->object().activeInHierarchy()) continue;
        const SlotManager* seats = t->Seats.get();
        if (!seats) continue;
        for (const platform::Ref<Slot>& seat : seats->Slots)
            if (seat && !OwnerOf(seat.get())) return seat.get();
    }
    return nullptr;
}

bool QueLine::SeatAvailable() {
    return FreeSeat() != nullptr;
}

bool QueLine::GetSeat(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion) {
    Slot* seat = FreeSeat();
    if (!seat) return false;
    NpcSeat(Npc, Whichemotion, seat);
    return true;
}

// The seat is claimed right away, before the walk to it, so that the next search cannot give it to
// someone else. The old place is released in the same call, which lets the line move up.
void QueLine::NpcSeat(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion, Slot* TheSlot) {
    if (!Npc || !TheSlot) return;
    ++listsChanged_;
    if (Remove(npcs, Npc)) startRoutine(MoveToQueExit(Npc->ref()));
    Seatnpcs.push_back(Npc->ref());
    TheNpc* visit = Npc->getComponent<TheNpc>();
    if (Emotion* icon = visit ? visit->TheEmotion.get() : nullptr) icon->ShowEmotion(Whichemotion);
    SlotOwner* owner = Npc->getComponent<SlotOwner>();
    if (!owner) return;
    if (Slot* old = owner->TargetSlot.get(); old && OwnerOf(old) == Npc) old->TheOwner.reset();
    owner->TargetSlot = TheSlot;
    TheSlot->TheOwner = Npc->ref();
}

// Takes a customer from the line or from a seat. It is appended without a search for duplicates,
// so callers must ask once per departure; TheNpc does so through its finished flags. TargetSlot
// keeps naming the old place, which FinishedMan does not read and the next CreateNpc replaces.
void QueLine::NpcFinished(platform::SceneObject* Npc, Emotion::TheEmotion Whichemotion) {
    if (!Npc) return;
    ++listsChanged_;
    Remove(Seatnpcs, Npc);
    if (Remove(npcs, Npc)) startRoutine(MoveToQueExit(Npc->ref()));
    Finishednpcs.push_back(Npc->ref());
    TheNpc* visit = Npc->getComponent<TheNpc>();
    if (Emotion* icon = visit ? visit->TheEmotion.get() : nullptr) icon->ShowEmotion(Whichemotion);
    const SlotOwner* owner = Npc->getComponent<SlotOwner>();
    if (Slot* place = owner ? owner->TargetSlot.get() : nullptr; place && OwnerOf(place) == Npc)
        place->TheOwner.reset();
}

}  // namespace game
