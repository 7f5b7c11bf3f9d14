#pragma once

// One flying cash icon on the screen canvas. It drifts up and down for a moment, then flies: an
// earned icon into the coin counter, where it pays its amount; a spend icon to the screen point of a
// world object, shrinking as it goes. The wallet keeps the icons whose flight is over for later ones.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class CashUi : public platform::Component {
    ORBIT_COMPONENT(CashUi, platform::Component)
public:
    static void declare(platform::TypeBuilder<CashUi>& t);

    // `Which` is the icon's place in its batch: the icons of one batch leave 10 ms apart.
    void SetUp(platform::SceneObject* _Target, float Which, bool InGameCash, bool _IsSpend, int changeamount);

    void tick() override;

    platform::ObjectRef Target;  // earned: the coin counter; spend: a world object
    float WaitTimestamp = 0;     // game clock: drifts until then, then flies
    float Speed = 20;            // easing rate of drift and flight, per second
    platform::Vec3 randpos{0};   // the current drift point
    float randtimestamp = 0;     // game clock: next drift point
    bool ingamecash = false;     // pays into the current play's earnings instead of the wallet
    bool IsSpend = false;
    platform::Ref<platform::Text> ChangesText;
    int ChangeAmount = 1;

private:
    void Drift(float now, float dt);
    void FlyToCounter(float dt);
    void FlyToWorldPoint(float dt);
    void Arrive();
    // Back to the wallet for a later icon, or destroyed without one.
    void Done();
};

}  // namespace game
