#pragma once

// Gameplay world or planets world: which root is shown and whether fog is on.

#include "platform/scene/Component.h"

namespace game {

class ModeManager : public platform::Component {
    ORBIT_COMPONENT(ModeManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<ModeManager>& t);

    void OpenGameplay();
    void OpenPlanets();

    platform::ObjectRef PlanetsWorld;   // planets move themselves under it
    platform::ObjectRef GameplayWorld;  // the playable cafe
};

}  // namespace game
