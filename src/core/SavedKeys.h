#pragma once

// Every preference key of the game is composed here, next to nothing else, so that the format of
// saved progress is visible in one place. Numbers are plain decimal; parts are joined only by the
// literal text shown. Each owning component calls the function named after its key.

#include <string>
#include <string_view>

namespace game::keys {

// Global keys (int unless noted).
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* ActiveLevel = "ActiveLevel";
inline constexpr const char* ActiveTask = "ActiveTask";
inline constexpr const char* TasksActivated = "TasksActivated";
inline constexpr const char* FirstTestDriveStart = "FirstTestDriveStart";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* NoAds = "NoAds";
inline constexpr const char* GameRated = "GameRated";
inline constexpr const char* CurrentReviewCounter = "CurrentReviewCounter";
inline constexpr const char* Screenshot = "Screenshot";
inline constexpr const char* DefaultPlanetName = "Planet_0";

// A plant's used-up flag (int). subArea < 0: the plant lies in no sub-area.
std::string HarvestableKey(int level, int subArea, int childIndex);
// A tank's fill (float).
std::string TankFillKey(int level, int childIndex);
// A slot grid's occupied count (int): "2_3_1__SavedSlots_Cash1".
std::string SavedSlotsKey(int level, int parentIndex, int ownIndex, std::string_view namePart);
// An upgrade level (int, 0..5) of one group.
enum class UpgradeKind { Capacity, Speed, HarvestSpeed, HandCartCapacity };
std::string UpgradeKey(int level, std::string_view group, UpgradeKind kind);
// An unlockable's bought flag (int) and the cash poured into it (float).
std::string UnlockKey(int level, int parentIndex, int ownIndex, std::string_view baseName);
std::string SavedCostKey(std::string_view unlockKey);
// Units done in a sub-area (float); deliberately without the level number.
std::string DoneCountKey(int subArea);
// The level's active sub-area (int, read only).
std::string SubAreaKey(int level);
// A cafe's bought flag (int) and the cash poured into its price (float).
std::string PlanetCafeKey(int cafeIndex);
std::string PlanetCafeSavedCostKey(int cafeIndex);
// Task and challenge-gift progress (float) and a gift's collected flag (int).
std::string TaskAmountKey(int taskIndex);
std::string GiftTaskAmountKey(int giftChildIndex);
std::string GiftTaskDoneKey(int giftChildIndex);
// Locker: chosen item id, ads watched toward an item, owned flag (all int).
std::string LockerSelectedKey(std::string_view listCode);
std::string LockerWatchedKey(std::string_view listCode, int itemId);
std::string LockerBoughtKey(std::string_view listCode, int itemId);
// Local date and time of a level's last offline-earnings claim (string).
std::string LastSessionKey(int levelIndex);
// A level's review count (int) and good reviews (float).
std::string RatingsNumberKey(int level);
std::string RatingsKey(int level);

}  // namespace game::keys
