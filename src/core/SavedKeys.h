#pragma once

// The global preference keys, and the rule every composed key follows: numbers in plain decimal
// without leading zeros, parts joined only by the literal text given. A component that owns
// composed keys declares their composition beside itself (a free function named after the key next
// to the component) and builds them with Compose; the keys below stay here until their owners exist.

#include <string>
#include <string_view>
#include <type_traits>

namespace game::keys {

namespace detail {
inline void Append(std::string& out, std::string_view text) {
    out += text;
}
inline void Append(std::string& out, const char* text) {
    out += text;
}
inline void Append(std::string& out, const std::string& text) {
    out += text;
}
template <class N>
requires std::is_integral_v<N>
void Append(std::string& out, N number) {
    out += std::to_string(number);
}
}  // namespace detail

// Joins numbers (decimal) and texts (as they stand) into one key.
template <class... Parts>
std::string Compose(const Parts&... parts) {
    std::string out;
    (detail::Append(out, parts), ...);
    return out;
}

// The same into a kept string: no allocation while the key fits its capacity.
template <class... Parts>
void ComposeInto(std::string& out, const Parts&... parts) {
    out.clear();
    (detail::Append(out, parts), ...);
}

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

// Every global key above that holds an int, in the order of the saved-state table.
inline constexpr const char* kGlobalIntKeys[] = {
    TotalCoins, ActiveLevel, ActiveTask, TasksActivated,       FirstTestDriveStart,
    Tutorial,   NoAds,       GameRated,  CurrentReviewCounter, Screenshot,
};

// A tank's fill (float).
std::string TankFillKey(int level, int childIndex);
// A slot grid's occupied count (int): "2_3_1__SavedSlots_Cash1".
std::string SavedSlotsKey(int level, int parentIndex, int ownIndex, std::string_view namePart);
void SavedSlotsKeyInto(std::string& out, int level, int parentIndex, int ownIndex, std::string_view namePart);
// The longest such key for a name part, whatever the numbers.
size_t SavedSlotsKeyRoom(std::string_view namePart);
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
