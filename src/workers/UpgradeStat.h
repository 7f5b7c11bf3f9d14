#pragma once

// One group of upgrade levels (the player, the cashier, the workers, the harvesting workers), each
// level 0..5.

#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace game {

class UpgradeStat : public platform::Component {
    ORBIT_COMPONENT(UpgradeStat, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeStat>& t);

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

}  // namespace game
