/*
 * Registers TutorialStandIn in one source file, however many tests include the header.
 */
#include "meta/TasksFixture.h"

namespace testing_support {

ORBIT_REGISTER(TutorialStandIn)

}  // namespace testing_support
