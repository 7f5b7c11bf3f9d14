#pragma once

// A notification's text panel. It lives 3 s unless its owner extends it, and keeps its marker alive
// for as long as it lives and 0.2 s more.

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

    float AliveTime = 0;  // game clock: removed once the clock passes it
    platform::Ref<platform::Text> DetailsText;
    platform::ObjectRef notworld;  // the panel's marker
};

}  // namespace game
