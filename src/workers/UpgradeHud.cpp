/*
 * Passes a refresh on to the upgrade groups and lets other code reach one group of the live panel
 * through the game manager.
 */
#include "workers/UpgradeHud.h"

#include "core/GameManager.h"
#include "platform/reflect/TypeBuilder.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStat.h"

namespace game {

ORBIT_REGISTER(UpgradeHud)

void UpgradeHud::declare(platform::TypeBuilder<UpgradeHud>& t) {
    t.field("Playerupgrade", &UpgradeHud::Playerupgrade);
    t.field("Cashierupgrade", &UpgradeHud::Cashierupgrade);
    t.field("Workerupgrade", &UpgradeHud::Workerupgrade);
    t.field("Harvesterupgrade", &UpgradeHud::Harvesterupgrade);
    t.op("Refresh", &UpgradeHud::Refresh);
}

void UpgradeHud::Refresh() {
    // Each RefreshAll also pushes to the workers and the player, so that push is repeated for
    // every group that is set.
    for (const platform::Ref<UpgradeStat>* group :
         {&Playerupgrade, &Cashierupgrade, &Workerupgrade, &Harvesterupgrade})
        if (UpgradeStat* stat = group->get()) stat->RefreshAll();
}

// The member pointer picks the group, so the null checks along the chain are written once for all
// callers.
UpgradeStat* LiveUpgradeGroup(platform::Ref<UpgradeStat> UpgradeHud::*group) {
    const GameManager* gm = GameManager::instance.get();
    const UpgradeManager* manager = gm ? gm->upgradeManager.get() : nullptr;
    UpgradeHud* hud = manager ? manager->UpgradeHud.get() : nullptr;
    return hud ? (hud->*group).get() : nullptr;
}

}  // namespace game
