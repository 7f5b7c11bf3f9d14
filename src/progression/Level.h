#pragma once

// On the root of a level (one cafe): the product of its plants and its number, the prefix of the
// level's saved keys.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Level : public platform::Component {
    ORBIT_COMPONENT(Level, platform::Component)
public:
    static void declare(platform::TypeBuilder<Level>& t);

    JuiceColor TheJuiceType = JuiceColor::WaterMellon;
    int WhichLevel = 0;

    // The level's active sub-area number, from the saved state (0 when never written).
    int ActiveSubArea() const;
};

}  // namespace game
