/*
 * Registers the component that counts switch-ons, which the header declares.
 */
#include "customers/QueueFixture.h"

namespace testing_support {

ORBIT_REGISTER(SwitchCount)

}  // namespace testing_support
