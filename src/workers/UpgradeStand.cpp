/*
 * Passes a request to open the upgrade panel on to the upgrade manager, found through the game
 * manager; without either the call does nothing.
 */
#include "workers/UpgradeStand.h"

#include "core/GameManager.h"
#include "platform/reflect/TypeBuilder.h"
#include "workers/UpgradeManager.h"

namespace game {

ORBIT_REGISTER(UpgradeStand)

void UpgradeStand::declare(platform::TypeBuilder<UpgradeStand>& t) {
    t.op("OpenUpgrades", &UpgradeStand::OpenUpgrades);
}

void UpgradeStand::OpenUpgrades() {
    GameManager* gm = GameManager::instance.get();
    if (UpgradeManager* upgrades = gm ? gm->upgradeManager.get() : nullptr) upgrades->Openupgrades();
}

}  // namespace game
