#pragma once

// A door of the cafe: its leaves swing open to the side away from whoever comes near, and shut again
// by themselves. The door sounds as it opens and again as it starts to close. While its level lock is
// closed it stays shut for everybody.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class AudioSource;
}

namespace game {

class DoorObj;
class LevelLock;

class Door : public platform::Component {
    ORBIT_COMPONENT(Door, platform::Component)
public:
    static void declare(platform::TypeBuilder<Door>& t);

    // Opens for a person at world position `Pos`: the leaves swing to the front when the person is on
    // the door's local -z side, to the back otherwise. Callers repeat it while they are near.
    void OpenDoor(platform::Vec3 Pos);
    // Opens from the door's own position, so to the back.
    void FrontOpen();
    void CloseDoor();

    std::vector<platform::Ref<DoorObj>> doors;  // the leaves
    platform::Ref<platform::AudioSource> DoorSound;
    bool IsOpen = false;
    platform::Ref<LevelLock> _LevelLock;
};

}  // namespace game
