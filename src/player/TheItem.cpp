/*
 * Steps an item through its life and flies it to a point or to an object, with routines that hop
 * again and again until they arrive. StackMoving marks a flight to a point and IsMoving one to an
 * object; point_ and goal_ remember where each was bound, because a hidden world cuts the routine
 * off and Land must finish from those fields alone. onDisable decides whether a cut-off flight is
 * kept or dropped, and onEnable lands a kept one. What happens on arrival is written both in
 * _MoveToTarget and in Land, so the two must change together.
 */
#include "player/TheItem.h"

#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "player/Hop.h"
#include "stations/Cup.h"
#include "stations/SlotManager.h"
#include "stations/StackRemover.h"

namespace game {

ORBIT_REGISTER(TheItem)

void TheItem::declare(platform::TypeBuilder<TheItem>& t) {
    t.field("ActiveStep", &TheItem::ActiveStep);
    t.field("IsMoving", &TheItem::IsMoving);
    t.field("StackMoving", &TheItem::StackMoving);
    t.field("duration", &TheItem::duration);
    t.field("VectorArc", &TheItem::VectorArc);
    t.field("MinDist", &TheItem::MinDist);
    t.op("NextStep", &TheItem::NextStep);
    t.op("MoveToTarget", &TheItem::MoveToTarget);
    t.op("StopCorutines", &TheItem::StopCorutines);
    t.op("DestroyItem", static_cast<void (TheItem::*)()>(&TheItem::DestroyItem));
}

namespace {

// A dustbin or an animal keeps what is thrown to it: the item rides under it and is switched off
// when it lands.
StackRemover* ThrowawayReceiver(const platform::SceneObject& target) {
    StackRemover* receiver = target.getComponentInParent<StackRemover>();
    if (!receiver) return nullptr;
    return receiver->TheType == RemoverType::Dustbin || receiver->TheType == RemoverType::Animal ? receiver
                                                                                                 : nullptr;
}

}  // namespace

bool TheItem::SetStep(Step Which) {
    if (Which == ActiveStep) return false;
    // Stored before RefreshCup, which passes the stored step on to the cup.
    ActiveStep = Which;
    RefreshCup();
    return true;
}

void TheItem::NextStep() {
    // Relies on Step being declared in order of use: from Straw, 2, one call gives 3, Drinking. At
    // Used the step stays put, though the cup is still refreshed.
    if (ActiveStep != Step::Used) ActiveStep = static_cast<Step>(static_cast<int>(ActiveStep) + 1);
    RefreshCup();
}

void TheItem::RefreshCup() {
    if (Cup* cup = getComponent<Cup>()) cup->Refresh(ActiveStep);
}

void TheItem::MoveToPos(platform::Vec3 Target) {
    if (StackMoving) return;
    IsMoving = false;
    stopAllRoutines();
    startRoutine(_MoveToPos(Target));
}

void TheItem::MoveToTarget(platform::SceneObject* Target) {
    IsMoving = false;
    StackMoving = false;
    stopAllRoutines();
    if (Target) startRoutine(_MoveToTarget(Target->ref()));
}

void TheItem::StopCorutines() {
    IsMoving = false;
    stopAllRoutines();
}

void TheItem::DestroyItem() {
    startRoutine(DestroyItem(object().ref()));
}

void TheItem::KeepFlightRoom(size_t items) {
    // One maker for each routine of the item; a routine added to the class needs its own entry
    // here to have frames kept.
    platform::KeepRoutineFrames(
        items, [this] { return _MoveToPos({}); }, [this] { return _MoveToTarget({}); },
        [this] { return DestroyItem(platform::ObjectRef()); });
}

void TheItem::onDisable() {
    // Disabling the component alone leaves its flights running.
    if (object().activeInHierarchy() || !(IsMoving || StackMoving)) return;
    // The item itself is still switched on, so something above it was hidden: the flags stay up to
    // tell Land which flight to finish.
    if (object().activeSelf()) {
        cutOff_ = true;
    } else {
        IsMoving = false;
        StackMoving = false;
    }
}

void TheItem::onEnable() {
    if (!cutOff_) return;
    cutOff_ = false;
    Land();
}

// Does in one go what the cut-off routine had left to do. A goal destroyed in the meantime leaves
// the item where it is, with the flag down.
void TheItem::Land() {
    if (StackMoving) {
        object().setPosition(point_);
        StackMoving = false;
    }
    if (!IsMoving) return;
    IsMoving = false;
    platform::SceneObject* goal = goal_.get();
    if (!goal) return;
    object().setPosition(goal->position());
    if (ThrowawayReceiver(*goal)) {
        object().setActive(false);
    } else if (SlotManager* grid = goal->getComponentInParent<SlotManager>()) {
        grid->Save();
    }
}

platform::Routine TheItem::_MoveToPos(platform::Vec3 Target) {
    StackMoving = true;
    point_ = Target;
    Hop hop{duration, VectorArc, MinDist};
    // Whoever clears StackMoving has placed the item itself (a receiver lining up without flights):
    // the flight gives way instead of hopping on forever.
    while (StackMoving) {
        if (hop.Step(object(), Target, platform::Time::deltaTime())) {
            // MinDist is an arrival radius, so by default the hop may end up to 0.5 units away;
            // this closes the gap.
            object().setPosition(Target);
            StackMoving = false;
            co_return;
        }
        co_await platform::WaitSeconds(1e-8f);
    }
}

platform::Routine TheItem::_MoveToTarget(platform::ObjectRef Target) {
    // Needs a live Target, which MoveToTarget checks before starting the routine.
    if (StackRemover* receiver = ThrowawayReceiver(*Target)) object().setParent(&receiver->object());
    IsMoving = true;
    goal_ = Target;
    Hop hop{duration, VectorArc, MinDist};
    // A goal destroyed in mid-flight leaves the item where it is.
    while (Target) {
        // The goal's position is read anew for each hop, so a goal that moves is followed.
        if (hop.Step(object(), Target->position(), platform::Time::deltaTime())) {
            object().setPosition(Target->position());
            // Lowered before the item may be switched off below, so that onDisable finds no flight
            // to cut off.
            IsMoving = false;
            if (ThrowawayReceiver(*Target)) {
                object().setActive(false);
            } else if (SlotManager* grid = Target->getComponentInParent<SlotManager>()) {
                grid->Save();
            }
            co_return;
        }
        co_await platform::WaitSeconds(1e-8f);
    }
    IsMoving = false;
}

platform::Routine TheItem::DestroyItem(platform::ObjectRef Which) {
    const platform::Vec3 scale = Which->localScale();
    Which->setParent(nullptr);
    // At 5 units a second, 3 seconds carry the item at most 15 units towards the camera.
    const float end = platform::Time::time() + 3;
    while (Which && end > platform::Time::time()) {
        const float dt = platform::Time::deltaTime();
        if (platform::Camera* camera = platform::Camera::main())
            Which->setPosition(
                platform::math::MoveTowards(Which->position(), camera->object().position(), 5 * dt));
        Which->setLocalScale(platform::math::MoveTowards(Which->localScale(), platform::Vec3(0), 2 * dt));
        co_await platform::WaitSeconds(0.00001f);
    }
    if (!Which) co_return;
    // Switched off before its scale is put back, so the full-size item does not flash up, and a
    // later use finds it at its old size.
    object().setActive(false);
    Which->setLocalScale(scale);
}

}  // namespace game
