#include "core/SavedKeys.h"

#include <gtest/gtest.h>

using namespace game::keys;

namespace {

TEST(SavedKeys, ComposeEveryPerLevelKeyAsSaved) {
    const std::pair<std::string, const char*> cases[] = {
        {SavedSlotsKey(2, 3, 1, "Cash"), "2_3_1__SavedSlots_Cash1"},
        {SavedSlotsKey(1, 0, 12, "Tray"), "1_0_12__SavedSlots_Tray12"},
        {HarvestableKey(1, -1, 4), "1_Harvestable4"},
        {HarvestableKey(2, 0, 4), "2_0_Harvestable4"},
        {HarvestableKey(3, 2, 10), "3_2_Harvestable10"},
        {TankFillKey(1, 5), "1_TankFill_5"},
        {UpgradeKey(1, "Player", UpgradeKind::Capacity), "1Player_Capacity"},
        {UpgradeKey(2, "Cashier", UpgradeKind::Speed), "2Cashier_Speed"},
        {UpgradeKey(1, "Helper", UpgradeKind::HarvestSpeed), "1Helper_HarvestSpeed"},
        {UpgradeKey(1, "Player", UpgradeKind::HandCartCapacity), "1Player_HandCartCapacity"},
        {UnlockKey(1, 2, 3, "Blender"), "1_2_3_Blender"},
        {SavedCostKey(UnlockKey(1, 2, 3, "Blender")), "1_2_3_BlenderSavedCost"},
        {DoneCountKey(3), "3_DoneCount"},
        {SubAreaKey(2), "2_SubArea"},
        {PlanetCafeKey(1), "1_Planet"},
        {PlanetCafeSavedCostKey(1), "1_PlanetSavedCost"},
        {TaskAmountKey(0), "Task0Amount"},
        {GiftTaskAmountKey(2), "GiftTask2Amount"},
        {GiftTaskDoneKey(2), "GiftTask2Done"},
        {LockerSelectedKey("Skins"), "Skins_Selected"},
        {LockerWatchedKey("Skins", 3), "Skins3_Watched"},
        {LockerBoughtKey("Skins", 3), "Skins3_Bought"},
        {LastSessionKey(0), "0LAST_SESSION"},
        {RatingsNumberKey(1), "1RatingsNumber"},
        {RatingsKey(1), "1Ratings"},
    };
    for (const auto& [composed, expected] : cases)
        EXPECT_EQ(composed, expected);
}

TEST(SavedKeys, NumbersArePlainDecimalWithoutPadding) {
    EXPECT_EQ(TaskAmountKey(100), "Task100Amount");
    EXPECT_EQ(SavedSlotsKey(10, 0, 0, ""), "10_0_0__SavedSlots_0");
    EXPECT_EQ(DoneCountKey(-1), "-1_DoneCount");
}

}  // namespace
