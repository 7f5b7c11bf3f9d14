#pragma once

// The stand by a cafe's street door whose pad opens the planet screen.

#include "platform/scene/Component.h"

namespace game {

class MapStand : public platform::Component {
    ORBIT_COMPONENT(MapStand, platform::Component)
public:
    static void declare(platform::TypeBuilder<MapStand>& t);

    // Hides the cafe and its panel and opens the planets panel.
    void OpenMap();
};

}  // namespace game
