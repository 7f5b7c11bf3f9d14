/*
 * Runs a text panel for a limited time and keeps its marker alive beside it. Each tick pushes the
 * marker's end a little ahead, so the marker follows every KeepAlive without being told and goes
 * shortly after the panel.
 */
#include "presentation/NotificationUi.h"

#include "core/GameManager.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationWorld.h"

namespace game {

ORBIT_REGISTER(NotificationUi)

namespace {
constexpr float kLife = 3;
constexpr float kMarkerAfterPanel = 0.2f;
}  // namespace

void NotificationUi::declare(platform::TypeBuilder<NotificationUi>& t) {
    t.field("AliveTime", &NotificationUi::AliveTime);
    t.field("DetailsText", &NotificationUi::DetailsText);
    t.field("notworld", &NotificationUi::notworld);
    t.op("KeepAlive", &NotificationUi::KeepAlive);
}

void NotificationUi::Setup(const std::string& Details, platform::SceneObject* Trans) {
    AliveTime = platform::Time::time() + kLife;
    if (platform::Text* text = DetailsText.get()) text->setText(Details);
    GameManager* gm = GameManager::instance.get();
    NotificationMan* man = gm ? gm->notificationMan.get() : nullptr;
    // Assigned even when there is no maker, so a reused panel lets go of its previous marker.
    notworld = man ? man->CreateNotificationTarget(Trans) : nullptr;
}

void NotificationUi::KeepAlive(float TheT) {
    AliveTime = platform::Time::time() + TheT;
}

void NotificationUi::tick() {
    const float now = platform::Time::time();
    if (AliveTime < now) Retire(object());
    if (platform::SceneObject* marker = notworld.get())
        if (NotificationWorld* world = marker->getComponent<NotificationWorld>())
            world->AliveTime = now + kMarkerAfterPanel;
}

}  // namespace game
