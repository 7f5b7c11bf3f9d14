#include "presentation/NotificationMan.h"

#include "platform/scene/World.h"
#include "presentation/NotificationUi.h"

namespace game {

ORBIT_REGISTER(NotificationMan)

void NotificationMan::declare(platform::TypeBuilder<NotificationMan>& t) {
    t.field("SpawnParent", &NotificationMan::SpawnParent);
    t.field("NotificationPref", &NotificationMan::NotificationPref);
}

platform::SceneObject* NotificationMan::CreateNotification(const std::string& Details,
                                                           platform::SceneObject* TheTrans) {
    const platform::SceneObject* pref = NotificationPref.get();
    platform::SceneObject* parent = SpawnParent.get();
    if (!pref || !parent) return nullptr;
    platform::SceneObject* panel = platform::World::instance().copy(*pref, parent);
    if (NotificationUi* ui = panel->getComponent<NotificationUi>()) ui->Setup(Details, TheTrans);
    return panel;
}

}  // namespace game
