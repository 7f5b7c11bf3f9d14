#include "progression/Level.h"

namespace game {

ORBIT_REGISTER(Level)

void Level::declare(platform::TypeBuilder<Level>& t) {
    t.field("WhichLevel", &Level::WhichLevel);
}

}  // namespace game
