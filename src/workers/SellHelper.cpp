#include "workers/SellHelper.h"

#include "core/Timer.h"
#include "customers/Counter.h"
#include "platform/anim/Animator.h"

namespace game {

ORBIT_REGISTER(SellHelper)

void SellHelper::declare(platform::TypeBuilder<SellHelper>& t) {
    t.field("TheTimer", &SellHelper::TheTimer);
    t.field("Anim", &SellHelper::Anim);
    t.op("SellAction", &SellHelper::SellAction);
}

void SellHelper::SellAction() {
    if (platform::Animator* anim = Anim.get()) anim->play("Bow");
}

void SellHelper::tick() {
    Timer* gauge = TheTimer.get();
    if (!gauge) return;
    gauge->AddTime();
    if (gauge->TheTime < gauge->MaxTime) return;
    if (servedBy_.get() != gauge) {
        servedBy_ = gauge;
        // The drive-through window and the zoo's ticket counter are looked for here too, once the
        // game has them.
        counter_ = gauge->getComponentInParent<Counter>();
    }
    if (Counter* counter = counter_.get()) counter->ActivateSelling(true);
}

}  // namespace game
