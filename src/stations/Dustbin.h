#pragma once

// The lid of a dustbin: each OpenLid holds it open for 1 s, then it swings shut over the next 3 s
// and the component stops ticking.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Dustbin : public platform::Component {
    ORBIT_COMPONENT(Dustbin, platform::Component)
public:
    static void declare(platform::TypeBuilder<Dustbin>& t);

    void OpenLid();

    void tick() override;

    platform::ObjectRef LidTrans;
    platform::ObjectRef OpenTrans;  // its local rotation is the open pose
    float Speed = 5;                // interpolation rate per second
    bool IsOpen = false;
    float timestamp = 0;  // game clock: close after this
    float closetime = 0;  // seconds spent closing
};

}  // namespace game
