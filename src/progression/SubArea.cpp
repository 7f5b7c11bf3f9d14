#include "progression/SubArea.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(SubArea)

void SubArea::declare(platform::TypeBuilder<SubArea>& t) {
    t.field("Which", &SubArea::Which);
    t.field("Unlocked", &SubArea::Unlocked);
}

}  // namespace game
