#include "platform/ui/RectMask.h"

namespace platform {

ORBIT_REGISTER(RectMask)

}  // namespace platform
