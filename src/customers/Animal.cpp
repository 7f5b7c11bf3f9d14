/*
 * Registers a component without fields, which Timer looks for among its parents.
 */
#include "customers/Animal.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {
ORBIT_REGISTER(Animal)
}
