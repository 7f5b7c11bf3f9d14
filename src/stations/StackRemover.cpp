#include "stations/StackRemover.h"

namespace game {

ORBIT_REGISTER(StackRemover)

void StackRemover::declare(platform::TypeBuilder<StackRemover>& t) {
    t.field("TheType", &StackRemover::TheType);
    t.field("StackPos", &StackRemover::StackPos);
}

}  // namespace game
