#pragma once

// Makes notifications: a text panel in the notification area of the screen and a marker that floats
// over the world object the notification is about. Callers keep the returned panel and extend it
// with NotificationUi::KeepAlive while their problem lasts. Panels and markers whose time is up are
// switched off and kept for the next notification, since a copy of a template allocates; references
// to one kept go empty as they would if it had been destroyed.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class NotificationMan : public platform::Component {
    ORBIT_COMPONENT(NotificationMan, platform::Component)
public:
    static void declare(platform::TypeBuilder<NotificationMan>& t);

    // The new text panel, or none when its template or parent is missing.
    platform::SceneObject* CreateNotification(const std::string& Details, platform::SceneObject* TheTrans);
    // The new marker, or none when its template or parent is missing.
    platform::SceneObject* CreateNotificationTarget(platform::SceneObject* TheTrans);
    // Takes down a panel or marker whose time is up, keeping it for a later notification.
    void Retire(platform::SceneObject& shown);

    platform::ObjectRef SpawnParent;            // interface parent of the text panels
    platform::ObjectRef WorldUiSpawnParent;     // interface parent of the markers
    platform::ObjectRef NotificationPref;       // template of a panel, with a NotificationUi
    platform::ObjectRef NotificationWorldPref;  // template of a marker, with a NotificationWorld
    int Stock = 0;  // panels and markers made at start and kept, for as many notifications at once

    void onStart() override;

private:
    // A kept copy of `pref` switched back on at the end of `parent`, or a new copy.
    platform::SceneObject* Show(std::vector<platform::ObjectRef>& kept, const platform::SceneObject& pref,
                                platform::SceneObject& parent);

    std::vector<platform::ObjectRef> keptPanels_;
    std::vector<platform::ObjectRef> keptMarkers_;
};

// A notice kept up while its problem lasts: the live panel in `shown` lives `TheT` seconds more, or,
// when there is none, the game manager's notification maker puts up `Details` at `TheTrans` and the
// new panel is kept in `shown`.
// Takes down a panel or marker through the game manager's notification maker, or destroys it when
// there is none.
void Retire(platform::SceneObject& shown);

void KeepNotification(platform::ObjectRef& shown, const std::string& Details, platform::SceneObject* TheTrans,
                      float TheT);

}  // namespace game
