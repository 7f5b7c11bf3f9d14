#pragma once

// A gate on task progress: closed until the player has completed TheLevel tasks.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class LevelLock : public platform::Component {
    ORBIT_COMPONENT(LevelLock, platform::Component)
public:
    static void declare(platform::TypeBuilder<LevelLock>& t);

    // Read fresh from the saved task index each time.
    bool IsLocked() const;

    int TheLevel = 0;  // completed tasks needed to open
};

}  // namespace game
