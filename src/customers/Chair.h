#pragma once

// A seat of a dining table; a used cup restored from the saved state stands at CupPos.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Chair : public platform::Component {
    ORBIT_COMPONENT(Chair, platform::Component)
public:
    static void declare(platform::TypeBuilder<Chair>& t);

    platform::ObjectRef CupPos;
};

}  // namespace game
