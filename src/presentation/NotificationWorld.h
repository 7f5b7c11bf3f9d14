#pragma once

// A notification's marker: pinned on the screen over the world object it is about, kept 10 px inside
// the safe area, and left where it was while the object is behind the camera.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class NotificationWorld : public platform::Component {
    ORBIT_COMPONENT(NotificationWorld, platform::Component)
public:
    static void declare(platform::TypeBuilder<NotificationWorld>& t);

    void Setup(platform::SceneObject* TheTrans);
    void KeepAlive(float TheT);

    void tick() override;

    float AliveTime = 0;          // game clock
    platform::ObjectRef trans;    // the world object followed
    platform::Vec2 MaxBounds{0};  // the safe area's width and height, pixels
};

}  // namespace game
