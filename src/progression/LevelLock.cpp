#include "progression/LevelLock.h"

#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"

namespace game {

ORBIT_REGISTER(LevelLock)

void LevelLock::declare(platform::TypeBuilder<LevelLock>& t) {
    t.field("TheLevel", &LevelLock::TheLevel);
}

bool LevelLock::IsLocked() const {
    return platform::Prefs::getInt(keys::ActiveTask) < TheLevel;
}

}  // namespace game
