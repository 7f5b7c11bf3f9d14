#include "stations/TheCash.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "platform/time/Clock.h"
#include "player/Hop.h"
#include "player/Player.h"
#include "stations/CashStack.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"

namespace game {

ORBIT_REGISTER(TheCash)

void TheCash::declare(platform::TypeBuilder<TheCash>& t) {
    t.field("Moving", &TheCash::Moving);
    t.field("init", &TheCash::init);
    t.field("targetpos", &TheCash::targetpos);
    t.op("MoveToTarget", &TheCash::MoveToTarget);
    t.op("Collected", &TheCash::Collected);
    t.op("CollectEnd", &TheCash::CollectEnd);
    t.op("ReturnToPool", &TheCash::ReturnToPool);
}

void TheCash::MoveToTarget(platform::SceneObject* Target) {
    stopAllRoutines();
    collecting_ = false;
    if (!Target) {
        Moving = false;
        return;
    }
    Moving = true;
    targetpos = Target->position();
    sentTo_ = Target->ref();
    if (getComponentInParent<CashStack>())
        startRoutine(_MoveToTarget(Target->ref()));
    else
        Land(targetpos);
}

void TheCash::Collected() {
    stopAllRoutines();
    Moving = true;
    collecting_ = true;
    GameManager* gm = GameManager::instance.get();
    Player* player = gm ? gm->ThePlayer.get() : nullptr;
    // With nobody to fly to, the coin is paid at once rather than left hanging.
    if (!player) {
        CollectEnd();
        return;
    }
    startRoutine(CollectAnimate(player->object().ref()));
}

void TheCash::CollectEnd() {
    GameManager* gm = GameManager::instance.get();
    if (CashMan* cash = gm ? gm->cashman.get() : nullptr) cash->AdddTotalCash(1);
    ReturnToPool();
}

void TheCash::ReturnToPool() {
    // Switching off ends any hop it was on.
    Moving = false;
    init = false;
    collecting_ = false;
    // A free bundle was sent nowhere: its next life must not land on this one's place.
    targetpos = platform::Vec3(0);
    sentTo_.reset();
    if (SlotOwner* place = getComponent<SlotOwner>()) place->TargetSlot.reset();
    object().setActive(false);
}

void TheCash::onEnable() {
    // Switching the bundle off ended its hop; finish what the hop was for.
    if (collecting_) {
        CollectEnd();
        return;
    }
    if (init && platform::math::SqrLength(targetpos) >= 1e-10f) {
        Land(targetpos);
        return;
    }
    init = true;
}

platform::Routine TheCash::_MoveToTarget(platform::ObjectRef Target) {
    Hop hop{1, 0.4f, 0.5f};
    // A place destroyed in mid-hop leaves the bundle where it is.
    while (Target) {
        if (hop.Step(object(), Target->position(), platform::Time::deltaTime())) {
            Land(Target->position());
            co_return;
        }
        co_await platform::WaitSeconds(1e-8f);
    }
    Moving = false;
}

platform::Routine TheCash::CollectAnimate(platform::ObjectRef TargetEnd) {
    Hop hop{2, 0.4f, 0.5f};
    while (TargetEnd) {
        const float dt = platform::Time::deltaTime();
        object().rotate(platform::Vec3(0, 1, 0), 100 * dt, platform::Space::World);
        if (hop.Step(object(), TargetEnd->position() + platform::Vec3(0, 1, 0.5f), dt)) break;
        co_await platform::WaitSeconds(1e-8f);
    }
    // A player gone in mid-flight still gets the coin.
    CollectEnd();
}

void TheCash::Land(platform::Vec3 where) {
    object().setPosition(where);
    Moving = false;
    if (platform::SceneObject* place = sentTo_.get())
        if (SlotManager* grid = place->getComponentInParent<SlotManager>()) grid->Save();
}

}  // namespace game
