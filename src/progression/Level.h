#pragma once

// On the root of a level (one cafe): its number, the prefix of the level's saved keys.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Level : public platform::Component {
    ORBIT_COMPONENT(Level, platform::Component)
public:
    static void declare(platform::TypeBuilder<Level>& t);

    int WhichLevel = 0;
};

}  // namespace game
