/*
 * Registers the coin counter component and exposes its landing target by name.
 */
#include "core/TotalCash.h"

namespace game {

ORBIT_REGISTER(TotalCash)

void TotalCash::declare(platform::TypeBuilder<TotalCash>& t) {
    t.field("CashTarget", &TotalCash::CashTarget);
}

}  // namespace game
