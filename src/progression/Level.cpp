#include "progression/Level.h"

namespace game {

ORBIT_REGISTER(Level)

void Level::declare(platform::TypeBuilder<Level>& t) {
    t.field("TheJuiceType", &Level::TheJuiceType);
    t.field("WhichLevel", &Level::WhichLevel);
}

}  // namespace game
