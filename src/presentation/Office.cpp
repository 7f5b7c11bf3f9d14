#include "presentation/Office.h"

namespace game {

ORBIT_REGISTER(Office)

}  // namespace game
