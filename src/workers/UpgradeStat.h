#pragma once

// One group of upgrade levels (the player, the cashier, the workers, the harvesting workers), each
// level 0..5, saved per cafe. The panel's controls raise them; they charge nothing themselves.

#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace platform {
class UiImage;
}

namespace game {

class UpgradeStat : public platform::Component {
    ORBIT_COMPONENT(UpgradeStat, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeStat>& t);

    // Each raises one level by one (at most 5), refreshes everyone and reports the event, also at 5.
    void UpgradeCapacity();
    void UpgradeSpeed();
    void UpgradeHarvestSpeed();
    void UpgradeHandCartCapacity();
    // Rereads this group's levels, redraws its bars and pushes every group's values to the consumers.
    void RefreshAll();

    void onEnable() override;

    platform::Ref<platform::UiImage> HandCartCapacityProgress;
    platform::Ref<platform::UiImage> CapacityProgress;
    platform::Ref<platform::UiImage> SpeedProgress;
    platform::Ref<platform::UiImage> HarvestSpeedProgress;
    std::string PrefName = "Stat_0";  // the group's name inside its saved keys
    int HandCartCapacity = 0;
    int Capacity = 0;
    int Speed = 0;
    int HarvestSpeed = 0;
};

// One level of one group (int, 0..5): level + group name + "_Capacity", "_Speed", "_HarvestSpeed" or
// "_HandCartCapacity".
enum class UpgradeKind { Capacity, Speed, HarvestSpeed, HandCartCapacity };
std::string UpgradeKey(int level, std::string_view group, UpgradeKind kind);

// The number of the cafe being played (0 while none is spawned): the first part of its upgrade keys.
int SpawnedLevelNumber();

// A stored level, held to 0..5 whatever the store holds, so bars stay in range and no speed divides
// by zero.
int ReadUpgradeLevel(const std::string& key);

}  // namespace game
