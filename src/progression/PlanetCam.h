#pragma once

// A camera pivot that can be eased toward one of the planet screen's view anchors.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class PlanetCam : public platform::Component {
    ORBIT_COMPONENT(PlanetCam, platform::Component)
public:
    static void declare(platform::TypeBuilder<PlanetCam>& t);

    // One easing step of Pivot's local pose toward Target's.
    void SetPivot(platform::SceneObject* Target);

    float MoveSpeed = 5;
    platform::ObjectRef Pivot;
    platform::ObjectRef DefaultPivot;
    platform::ObjectRef CafePivot;
    float waittime = 0;
};

}  // namespace game
