#include "workers/UpgradeStat.h"

#include <gtest/gtest.h>

using game::UpgradeKey;
using game::UpgradeKind;

namespace {

TEST(UpgradeKey, LevelThenGroupThenTheLevelsSuffix) {
    EXPECT_EQ(UpgradeKey(1, "Player", UpgradeKind::Capacity), "1Player_Capacity");
    EXPECT_EQ(UpgradeKey(2, "Cashier", UpgradeKind::Speed), "2Cashier_Speed");
    EXPECT_EQ(UpgradeKey(1, "Helper", UpgradeKind::HarvestSpeed), "1Helper_HarvestSpeed");
    EXPECT_EQ(UpgradeKey(10, "Player", UpgradeKind::HandCartCapacity), "10Player_HandCartCapacity");
}

}  // namespace
