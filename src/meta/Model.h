#pragma once

// On a character model: the points a tool carried by the character turns. The harvester turns
// `Spline` toward the plant it works on.

#include "platform/scene/Component.h"

namespace game {

class Model : public platform::Component {
    ORBIT_COMPONENT(Model, platform::Component)
public:
    static void declare(platform::TypeBuilder<Model>& t);

    platform::ObjectRef Spline;
    platform::ObjectRef Spline2;
};

}  // namespace game
