/*
 * Registers the log view's holder and exposes its one reference by name.
 */
#include "core/UIState.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(UIState)

void UIState::declare(platform::TypeBuilder<UIState>& t) {
    t.field("logScroller", &UIState::logScroller);
}

}  // namespace game
