/*
 * Registers the cart component and declares its stack reference as a field.
 */
#include "player/HandCart.h"

#include "platform/reflect/TypeBuilder.h"

#include "player/Stack.h"

namespace game {

ORBIT_REGISTER(HandCart)

void HandCart::declare(platform::TypeBuilder<HandCart>& t) {
    t.field("TheStack", &HandCart::TheStack);
}

}  // namespace game
