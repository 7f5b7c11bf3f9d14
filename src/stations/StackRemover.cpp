#include "stations/StackRemover.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(StackRemover)

void StackRemover::declare(platform::TypeBuilder<StackRemover>& t) {
    t.field("StackPos", &StackRemover::StackPos);
}

}  // namespace game
