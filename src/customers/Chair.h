#pragma once

// A seat of a dining table: the chair model turns out to its pose for a seated customer, for a used
// cup left on the seat, and back in when the seat is free. A used cup restored from the saved state
// stands at CupPos.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Chair : public platform::Component {
    ORBIT_COMPONENT(Chair, platform::Component)
public:
    static void declare(platform::TypeBuilder<Chair>& t);

    // --- poses: the chair model takes the position and rotation of the pose's transform
    void Using();
    void Used();
    void NotUsed();

    // Free, unless its seat already holds a used cup put back from the saved state.
    void onStart() override;

    platform::ObjectRef Chairobj;  // the chair model that moves
    platform::ObjectRef UsingTrans;
    platform::ObjectRef UsedTrans;
    platform::ObjectRef NotUsedTrans;
    platform::ObjectRef CupPos;  // where a restored used cup stands
};

}  // namespace game
