#include "core/UIState.h"

namespace game {
ORBIT_REGISTER(UIState)
}
