/*
 * Registers the board component and exposes its speed and the setter by name.
 */
#include "meta/HoverBoard.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(HoverBoard)

void HoverBoard::declare(platform::TypeBuilder<HoverBoard>& t) {
    t.field("Speed", &HoverBoard::Speed);
    t.op("SetSpeed", &HoverBoard::SetSpeed);
}

}  // namespace game
