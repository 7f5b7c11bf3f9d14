#pragma once

// A door of the level that opens for a person coming near. For now it only knows that it is open;
// its swinging leaves come with their own component.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class Door : public platform::Component {
    ORBIT_COMPONENT(Door, platform::Component)
public:
    static void declare(platform::TypeBuilder<Door>& t);

    // Opens for a person at world position `Pos`; the sound plays only when it was shut.
    void OpenDoor(platform::Vec3 Pos);

    platform::Ref<platform::AudioSource> DoorSound;  // may be unset
    bool IsOpen = false;
};

}  // namespace game
