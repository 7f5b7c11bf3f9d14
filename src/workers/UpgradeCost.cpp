#include "workers/UpgradeCost.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(UpgradeCost)

void UpgradeCost::declare(platform::TypeBuilder<UpgradeCost>& t) {
    t.field("Cost", &UpgradeCost::Cost);
    t.field("Paid", &UpgradeCost::Paid);
    t.op("Buy", &UpgradeCost::Buy);
}

bool UpgradeCost::Buy() {
    GameManager* gm = GameManager::instance.get();
    CashMan* wallet = gm ? gm->cashman.get() : nullptr;
    // No banknotes fly for a purchase made on the panel: the wallet's counter shows the price went.
    if (!wallet || !wallet->SpendCash(nullptr, Cost)) return false;
    Paid.invoke();
    return true;
}

}  // namespace game
