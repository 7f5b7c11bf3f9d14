#pragma once

// A seat of a dining table: the chair model and its poses; a used cup restored from the saved state
// stands at CupPos.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Chair : public platform::Component {
    ORBIT_COMPONENT(Chair, platform::Component)
public:
    static void declare(platform::TypeBuilder<Chair>& t);

    // The chair model takes the pose of the seat's state: in use, left with a used cup, free.
    void Using();
    void Used();
    void NotUsed();

    platform::ObjectRef Chairobj;      // the chair model that moves
    platform::ObjectRef UsingTrans;    // the chair's pose while a customer sits
    platform::ObjectRef UsedTrans;     // the chair's pose while a used cup stands on the seat
    platform::ObjectRef NotUsedTrans;  // the chair's pose when the seat is free
    platform::ObjectRef CupPos;
};

}  // namespace game
