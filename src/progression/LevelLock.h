#pragma once

// A gate on task progress: closed until the player has completed TheLevel tasks. Its sign shows
// only for the lock the next completed task opens; one that opens during play runs a short show.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "progression/SpendAction.h"

#include <vector>

namespace platform {
class Text;
}

namespace game {

class LevelLock : public platform::Component {
    ORBIT_COMPONENT(LevelLock, platform::Component)
public:
    static void declare(platform::TypeBuilder<LevelLock>& t);

    // Read fresh from the saved task index each time.
    bool IsLocked() const;
    // Run again each time a task is completed.
    void Refresh();
    void Deactivate();

    void onStart() override;
    // A lock destroyed with its cafe leaves the task manager's registry.
    void onDestroy() override;
    // Where the task manager takes this lock out of TasksMan.LevelLocks; connected when the task
    // manager joins the game.
    void LeaveTaskRegistry();

    int TheLevel = 0;  // completed tasks needed to open
    std::vector<platform::Ref<platform::Text>> LevelText;
    LevelBeforeUnlockAction BeforeUnlockAction;
    LevelUnlockAction UnlockAction;
    bool LevelLocked = false;  // closed when the scene started
    platform::ObjectRef Particles;
    platform::ObjectRef Holder;  // the sign
};

}  // namespace game
