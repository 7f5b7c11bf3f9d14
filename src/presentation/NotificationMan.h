#pragma once

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace game {

class NotificationMan : public platform::Component {
    ORBIT_COMPONENT(NotificationMan, platform::Component)
public:
    static void declare(platform::TypeBuilder<NotificationMan>& t);

    platform::SceneObject* CreateNotification(const std::string& Details, platform::SceneObject* TheTrans);

    platform::ObjectRef SpawnParent;
    platform::ObjectRef NotificationPref;
};

}  // namespace game
