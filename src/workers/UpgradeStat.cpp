#include "workers/UpgradeStat.h"

#include "core/SavedKeys.h"
#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(UpgradeStat)

void UpgradeStat::declare(platform::TypeBuilder<UpgradeStat>& t) {
    t.field("PrefName", &UpgradeStat::PrefName);
    t.field("HandCartCapacity", &UpgradeStat::HandCartCapacity);
    t.field("Capacity", &UpgradeStat::Capacity);
    t.field("Speed", &UpgradeStat::Speed);
    t.field("HarvestSpeed", &UpgradeStat::HarvestSpeed);
}

std::string UpgradeKey(int level, std::string_view group, UpgradeKind kind) {
    const char* suffix = "_Capacity";
    switch (kind) {
        case UpgradeKind::Capacity:
            suffix = "_Capacity";
            break;
        case UpgradeKind::Speed:
            suffix = "_Speed";
            break;
        case UpgradeKind::HarvestSpeed:
            suffix = "_HarvestSpeed";
            break;
        case UpgradeKind::HandCartCapacity:
            suffix = "_HandCartCapacity";
            break;
    }
    return keys::Compose(level, group, suffix);
}

}  // namespace game
