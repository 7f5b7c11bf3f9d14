#include "workers/UpgradeHud.h"

#include "platform/reflect/TypeBuilder.h"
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
    for (const platform::Ref<UpgradeStat>* group :
         {&Playerupgrade, &Cashierupgrade, &Workerupgrade, &Harvesterupgrade})
        if (UpgradeStat* stat = group->get()) stat->RefreshAll();
}

}  // namespace game
