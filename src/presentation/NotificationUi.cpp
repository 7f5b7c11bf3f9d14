#include "presentation/NotificationUi.h"

#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"

namespace game {

ORBIT_REGISTER(NotificationUi)

void NotificationUi::declare(platform::TypeBuilder<NotificationUi>& t) {
    t.field("AliveTime", &NotificationUi::AliveTime);
    t.field("DetailsText", &NotificationUi::DetailsText);
    t.op("KeepAlive", &NotificationUi::KeepAlive);
}

void NotificationUi::Setup(const std::string& Details, platform::SceneObject*) {
    AliveTime = platform::Time::time() + 3;
    if (platform::Text* text = DetailsText.get()) text->setText(Details);
}

void NotificationUi::KeepAlive(float TheT) {
    AliveTime = platform::Time::time() + TheT;
}

void NotificationUi::tick() {
    if (AliveTime < platform::Time::time()) platform::World::instance().destroy(&object());
}

}  // namespace game
