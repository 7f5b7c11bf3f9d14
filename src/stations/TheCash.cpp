#include "stations/TheCash.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "platform/time/Clock.h"
#include "player/Hop.h"
#include "player/Player.h"

namespace game {

ORBIT_REGISTER(TheCash)

void TheCash::declare(platform::TypeBuilder<TheCash>& t) {
    t.field("Moving", &TheCash::Moving);
    t.field("init", &TheCash::init);
    t.field("targetpos", &TheCash::targetpos);
    t.op("Collected", &TheCash::Collected);
    t.op("CollectEnd", &TheCash::CollectEnd);
}

void TheCash::Collected() {
    stopAllRoutines();
    Moving = true;
    GameManager* gm = GameManager::instance.get();
    Player* player = gm ? gm->ThePlayer.get() : nullptr;
    if (player) startRoutine(CollectAnimate(player->object().ref()));
}

void TheCash::CollectEnd() {
    if (GameManager* gm = GameManager::instance.get())
        if (CashMan* cash = gm->cashman.get()) cash->AdddTotalCash(1);
    Moving = false;
    init = false;
    object().setActive(false);
}

platform::Routine TheCash::CollectAnimate(platform::ObjectRef TargetEnd) {
    Hop hop{2, 0.4f, 0.5f};
    // A player gone in mid-flight leaves the bundle where it is, still in the air.
    while (TargetEnd) {
        const float dt = platform::Time::deltaTime();
        const platform::Vec3 goal = TargetEnd->position() + platform::Vec3(0, 1, 0.5f);
        const bool arrived = hop.Step(object(), goal, dt);
        object().rotate(platform::Vec3(0, 1, 0), 100 * dt, platform::Space::World);
        if (arrived) {
            CollectEnd();
            co_return;
        }
        co_await platform::WaitSeconds(1e-8f);
    }
}

}  // namespace game
