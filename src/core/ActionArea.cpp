/*
 * Turns a part for as long as ManualUpdate keeps being called. Each call pushes a timestamp
 * slightly ahead of the clock, and IsAction compares the two, so no call is needed to report a
 * stop.
 */
#include "core/ActionArea.h"

#include "platform/reflect/TypeBuilder.h"

#include "core/Timer.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(ActionArea)

void ActionArea::declare(platform::TypeBuilder<ActionArea>& t) {
    t.field("TheTimer", &ActionArea::TheTimer);
    t.field("ActionTrans", &ActionArea::ActionTrans);
    t.field("MaxActionTime", &ActionArea::MaxActionTime);
    t.field("ActionTime", &ActionArea::ActionTime);
    t.field("ActionTimestamp", &ActionArea::ActionTimestamp);
    t.op("ManualUpdate", &ActionArea::ManualUpdate);
    t.op("Reseaction", &ActionArea::Reseaction);
    t.op("Activate", &ActionArea::Activate);
    t.op("Deactivate", &ActionArea::Deactivate);
}

void ActionArea::ManualUpdate() {
    ActionTimestamp = platform::Time::time() + 0.1f;
    ActionTime -= platform::Time::deltaTime();
    // With a maximum of 3 the angle runs from -150 degrees up towards 0, then restarts. A fresh
    // area, at 0, restarts on its first call.
    if (ActionTime <= 0) ActionTime = MaxActionTime;
    // 50 degrees per second about x, jumping back by a whole cycle each time it restarts.
    if (ActionTrans) ActionTrans->setLocalEulerAngles({ActionTime * -50.0f, 0, 0});
}

bool ActionArea::IsAction() const {
    return ActionTimestamp > platform::Time::time();
}

}  // namespace game
