/*
 * A text notification that takes itself down once the game clock passes AliveTime, which Setup and
 * KeepAlive set as a moment and not as seconds left.
 */
#pragma once

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform {
class Text;
}

namespace game {

class NotificationUi : public platform::Component {
    ORBIT_COMPONENT(NotificationUi, platform::Component)
public:
    static void declare(platform::TypeBuilder<NotificationUi>& t);

    void Setup(const std::string& Details, platform::SceneObject* Trans);
    void KeepAlive(float TheT);

    void tick() override;

    float AliveTime = 0;
    platform::Ref<platform::Text> DetailsText;
};

}  // namespace game
