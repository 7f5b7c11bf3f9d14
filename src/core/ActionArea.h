#pragma once

// A spinning indicator (a crank, a wheel) that turns while the player works it; stations ask whether
// it was worked in the last tenth of a second.

#include "platform/scene/Component.h"

namespace game {

class Timer;

class ActionArea : public platform::Component {
    ORBIT_COMPONENT(ActionArea, platform::Component)
public:
    static void declare(platform::TypeBuilder<ActionArea>& t);

    void ManualUpdate();
    bool IsAction() const;
    void Reseaction() { ActionTime = MaxActionTime; }
    // Taking up and dropping the area change nothing of its own.
    void Activate() {}
    void Deactivate() {}

    platform::Ref<Timer> TheTimer;    // not used by the area itself
    platform::ObjectRef ActionTrans;  // the part that spins
    float MaxActionTime = 3;          // seconds of one turn cycle
    float ActionTime = 0;             // seconds left in the cycle
    float ActionTimestamp = 0;        // worked until then
};

}  // namespace game
