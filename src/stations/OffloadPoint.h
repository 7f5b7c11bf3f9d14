#pragma once

// A place one vehicle at a time may use. The holder keeps it by asking at least once a second.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class OffloadPoint : public platform::Component {
    ORBIT_COMPONENT(OffloadPoint, platform::Component)
public:
    static void declare(platform::TypeBuilder<OffloadPoint>& t);

    // Whether `Owner` holds the point after asking: it takes a free point and renews its own lease;
    // others are refused while the lease runs.
    bool CanUse(platform::SceneObject* Owner);

    void tick() override;

    float UsedTimestamp = 0;       // game clock: the lease ends then
    platform::ObjectRef theowner;  // the holder, none when free
};

}  // namespace game
