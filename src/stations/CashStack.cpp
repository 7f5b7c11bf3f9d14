#include "stations/CashStack.h"

#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(CashStack)

void CashStack::declare(platform::TypeBuilder<CashStack>& t) {
    t.field("slotman", &CashStack::slotman);
    t.field("Cashpref", &CashStack::Cashpref);
    t.field("SpawnPos", &CashStack::SpawnPos);
}

}  // namespace game
