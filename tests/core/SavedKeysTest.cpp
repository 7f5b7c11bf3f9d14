/*
 * Pins the exact text of the keys under which progress is saved, since a changed character would
 * leave existing saves unread. Keys are joined from numbers and text, either into a new string or
 * into one the caller already holds. The checks compare the two ways with each other and with
 * literal strings, and then the list of global keys with a fixed set.
 */
#include "core/SavedKeys.h"

#include <gtest/gtest.h>

#include <set>

using namespace game::keys;

namespace {

// The slot key carries its own index twice, before and after the name: level 1, parent 0, index 12
// and Tray give 1_0_12__SavedSlots_Tray12. The saved-cost key takes a finished unlock key and
// appends to it.
TEST(SavedKeys, ComposeEveryPerLevelKeyAsSaved) {
    const std::pair<std::string, const char*> cases[] = {
        {SavedSlotsKey(2, 3, 1, "Cash"), "2_3_1__SavedSlots_Cash1"},
        {SavedSlotsKey(1, 0, 12, "Tray"), "1_0_12__SavedSlots_Tray12"},
        {TankFillKey(1, 5), "1_TankFill_5"},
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
    EXPECT_EQ(Compose(7, std::string("a"), std::string_view("_b"), 0, "c"), "7a_b0c");
}

// A grid composes its key into room kept beforehand: the same key, and within the room however
// long the numbers grow.
TEST(SavedKeys, ASlotKeyComposedIntoKeptRoomIsTheSameKeyAndStaysInIt) {
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // literal. With its sign it has 11 characters, the longest an int can have.
    const struct {
        int level, parentIndex, ownIndex;
        const char* namePart;
    } cases[] = {
        {2, 3, 1, "Cash"},
        {0, 0, 0, ""},
        {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, "CrateSlots"},
        {2147483647, 2147483647, 2147483647, "Tray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.namePart);
        std::string key = "left over from before";
        key.reserve(SavedSlotsKeyRoom(c.namePart));
        // Taken after the reserve, which may itself move the buffer. If the address is the same
        // after composing, the string did not have to grow.
        const char* room = key.data();
        SavedSlotsKeyInto(key, c.level, c.parentIndex, c.ownIndex, c.namePart);
        EXPECT_EQ(key, SavedSlotsKey(c.level, c.parentIndex, c.ownIndex, c.namePart));
        EXPECT_EQ(key.data(), room) << "the key outgrew its room";
    }
    std::string plain;
    ComposeInto(plain, "x", 1);
    ComposeInto(plain, 7, "a");
    EXPECT_EQ(plain, "7a") << "composing starts afresh";
}

TEST(SavedKeys, TheGlobalTableHoldsEveryGlobalIntKeyOnce) {
    // A set drops duplicates, so its size equals that of the array only when no key is listed
    // twice.
    const std::set<std::string> listed(std::begin(kGlobalIntKeys), std::end(kGlobalIntKeys));
    EXPECT_EQ(listed.size(), std::size(kGlobalIntKeys));
    EXPECT_EQ(listed, (std::set<std::string>{"TotalCoins", "ActiveLevel", "ActiveTask", "TasksActivated",
                                             "FirstTestDriveStart", "Tutorial", "NoAds", "GameRated",
                                             "CurrentReviewCounter", "Screenshot"}));
}

}  // namespace
