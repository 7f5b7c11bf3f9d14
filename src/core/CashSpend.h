#pragma once

// One pooled cash effect in the world: a banknote that hops, spinning, from above the player into a
// spending point and goes back to its pool there. The money itself was taken when it was launched.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class CashSpend : public platform::Component {
    ORBIT_COMPONENT(CashSpend, platform::Component)
public:
    static void declare(platform::TypeBuilder<CashSpend>& t);

    // `Which` is the effect's place in its batch.
    void SetUp(platform::SceneObject* _Target, float Which, bool InGameCash, int changeamount);

    void tick() override;

    platform::ObjectRef Target;  // where it flies
    float WaitTimestamp = 0;     // game clock; the flight does not wait for it
    float Speed = 20;
    platform::Vec3 randpos{0};
    float randtimestamp = 0;
    bool ingamecash = false;
    float duration = 2;      // seconds: the time scale of the hop
    float VectorArc = 0.4f;  // units of lift per step
    float T = 0;             // seconds since launch
    int ChangeAmount = 1;
};

}  // namespace game
