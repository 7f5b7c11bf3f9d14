#include "presentation/NotificationMan.h"

#include "core/GameManager.h"
#include "platform/scene/World.h"
#include "presentation/NotificationUi.h"
#include "presentation/NotificationWorld.h"

namespace game {

ORBIT_REGISTER(NotificationMan)

void NotificationMan::declare(platform::TypeBuilder<NotificationMan>& t) {
    t.field("SpawnParent", &NotificationMan::SpawnParent);
    t.field("WorldUiSpawnParent", &NotificationMan::WorldUiSpawnParent);
    t.field("NotificationPref", &NotificationMan::NotificationPref);
    t.field("NotificationWorldPref", &NotificationMan::NotificationWorldPref);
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

platform::SceneObject* NotificationMan::CreateNotificationTarget(platform::SceneObject* TheTrans) {
    const platform::SceneObject* pref = NotificationWorldPref.get();
    platform::SceneObject* parent = WorldUiSpawnParent.get();
    if (!pref || !parent) return nullptr;
    platform::SceneObject* marker = platform::World::instance().copy(*pref, parent);
    if (NotificationWorld* world = marker->getComponent<NotificationWorld>()) world->Setup(TheTrans);
    return marker;
}

void KeepNotification(platform::ObjectRef& shown, const std::string& Details, platform::SceneObject* TheTrans,
                      float TheT) {
    platform::SceneObject* panel = shown.get();
    if (NotificationUi* ui =
            panel && !panel->isDestroyed() ? panel->getComponent<NotificationUi>() : nullptr) {
        ui->KeepAlive(TheT);
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (NotificationMan* maker = gm ? gm->notificationMan.get() : nullptr)
        shown = maker->CreateNotification(Details, TheTrans);
}

}  // namespace game
