#include "progression/Level.h"

#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"

namespace game {

ORBIT_REGISTER(Level)

void Level::declare(platform::TypeBuilder<Level>& t) {
    t.field("TheJuiceType", &Level::TheJuiceType);
    t.field("WhichLevel", &Level::WhichLevel);
}

int Level::ActiveSubArea() const {
    return platform::Prefs::getInt(keys::SubAreaKey(WhichLevel));
}

}  // namespace game
