#include "workers/UpgradeManager.h"

#include "platform/reflect/TypeBuilder.h"
#include "workers/UpgradeHud.h"

namespace game {

ORBIT_REGISTER(UpgradeManager)

void UpgradeManager::declare(platform::TypeBuilder<UpgradeManager>& t) {
    t.field("UpgradeHud", &UpgradeManager::UpgradeHud);
}

}  // namespace game
