#pragma once

// A hired cashier behind a selling point. It does what the player does standing there: it keeps the
// selling point's gauge running and, every frame once the gauge is full, keeps selling on as if a
// person were selling. It bows at each sale (its SellAction is wired into the selling point's sale
// list).

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace game {

class Counter;
class Timer;

class SellHelper : public platform::Component {
    ORBIT_COMPONENT(SellHelper, platform::Component)
public:
    static void declare(platform::TypeBuilder<SellHelper>& t);

    void SellAction();

    void tick() override;

    platform::Ref<Timer> TheTimer;  // the gauge it works; it sits under the selling point served
    platform::Ref<platform::Animator> Anim;

private:
    platform::Ref<Timer> servedBy_;  // the gauge the selling point below was looked up for
    platform::Ref<Counter> counter_;
};

}  // namespace game
