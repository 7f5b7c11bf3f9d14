#pragma once

// The upgrade panel with its four groups. It counts as open exactly while its object is active.

#include "platform/scene/Component.h"

namespace game {

class UpgradeStat;

class UpgradeHud : public platform::Component {
    ORBIT_COMPONENT(UpgradeHud, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeHud>& t);

    bool IsOpen() const { return object().activeInHierarchy(); }
    // Every group rereads its levels, the player's first.
    void Refresh();

    platform::Ref<UpgradeStat> Playerupgrade;
    platform::Ref<UpgradeStat> Cashierupgrade;
    platform::Ref<UpgradeStat> Workerupgrade;
    platform::Ref<UpgradeStat> Harvesterupgrade;
};

// One group of the live game's panel, e.g. `&UpgradeHud::Workerupgrade`; null while the game has no
// panel, so its consumers read level 0.
UpgradeStat* LiveUpgradeGroup(platform::Ref<UpgradeStat> UpgradeHud::*group);

}  // namespace game
