#pragma once

// One of a pair of doors that moves a character touching it to the other door. After a move both
// doors refuse for 3 s, so the character is not sent straight back.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace game {

class Portal_Door : public platform::Component {
    ORBIT_COMPONENT(Portal_Door, platform::Component)
public:
    static void declare(platform::TypeBuilder<Portal_Door>& t);

    // `Which` carries a Player: the player or a worker.
    void Teleport(platform::SceneObject* Which);
    // Restarts the cool-down of this door and of its siblings.
    void Used();

    void onStart() override;

    platform::Ref<Portal_Door> TargetDestination;
    float UsedTimestamp = 0;     // game clock until which the door refuses
    bool UseTime = false;        // the cool-down display; cleared at start
    platform::ObjectRef Holder;  // the door's look; the door works only while it is shown
    platform::ObjectRef TimeHolder;
    float MaxTime = 60;  // cool-down seconds
    float TheT = 0;      // cool-down seconds left
    platform::Ref<platform::Text> TimeText;
    platform::Ref<platform::UiImage> TimeImg;
    std::vector<platform::Ref<Portal_Door>> SiblingPortals;
};

}  // namespace game
