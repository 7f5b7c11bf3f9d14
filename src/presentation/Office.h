#pragma once

// Marks a level's office, which the recording mode hides.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Office : public platform::Component {
    ORBIT_COMPONENT(Office, platform::Component)
};

}  // namespace game
