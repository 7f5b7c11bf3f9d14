#include "customers/Chair.h"

namespace game {

ORBIT_REGISTER(Chair)

void Chair::declare(platform::TypeBuilder<Chair>& t) {
    t.field("CupPos", &Chair::CupPos);
}

}  // namespace game
