/*
 * Builds the text keys under which progress is saved, each from numbers and fixed literals through
 * Compose or ComposeInto. The functions keep no state, so the same arguments give the same key in
 * a later session. Changing a literal or the order of the parts therefore cuts the game off from
 * values already saved under the old key.
 */
#include "core/SavedKeys.h"

namespace game::keys {

std::string TankFillKey(int level, int childIndex) {
    return Compose(level, "_TankFill_", childIndex);
}
// Goes through the Into form so that both spell the key alike. Level 2, parent 3, own index 1 and
// "Cash" give "2_3_1__SavedSlots_Cash1": the own index appears twice.
std::string SavedSlotsKey(int level, int parentIndex, int ownIndex, std::string_view namePart) {
    std::string key;
    SavedSlotsKeyInto(key, level, parentIndex, ownIndex, namePart);
    return key;
}
void SavedSlotsKeyInto(std::string& out, int level, int parentIndex, int ownIndex,
                       std::string_view namePart) {
    ComposeInto(out, level, "_", parentIndex, "_", ownIndex, "__SavedSlots_", namePart, ownIndex);
}
// Four numbers are counted because the own index is written twice. For "Cash" that is 44 + 2 + 13
// + 4 = 63 characters, enough to reserve once before calling SavedSlotsKeyInto.
size_t SavedSlotsKeyRoom(std::string_view namePart) {
    constexpr size_t kIntDigits = 11;  // "-2147483648"
    return 4 * kIntDigits + 2 * std::string_view("_").size() + std::string_view("__SavedSlots_").size() +
           namePart.size();
}
std::string UnlockKey(int level, int parentIndex, int ownIndex, std::string_view baseName) {
    return Compose(level, "_", parentIndex, "_", ownIndex, "_", baseName);
}
std::string SavedCostKey(std::string_view unlockKey) {
    return Compose(unlockKey, "SavedCost");
}
std::string DoneCountKey(int subArea) {
    return Compose(subArea, "_DoneCount");
}
std::string SubAreaKey(int level) {
    return Compose(level, "_SubArea");
}
std::string PlanetCafeKey(int cafeIndex) {
    return Compose(cafeIndex, "_Planet");
}
// Wraps the cafe's own key, so cafe 2 gives "2_PlanetSavedCost" and follows any change to
// PlanetCafeKey.
std::string PlanetCafeSavedCostKey(int cafeIndex) {
    return SavedCostKey(PlanetCafeKey(cafeIndex));
}
std::string TaskAmountKey(int taskIndex) {
    return Compose("Task", taskIndex, "Amount");
}
std::string GiftTaskAmountKey(int giftChildIndex) {
    return Compose("GiftTask", giftChildIndex, "Amount");
}
std::string GiftTaskDoneKey(int giftChildIndex) {
    return Compose("GiftTask", giftChildIndex, "Done");
}
std::string LockerSelectedKey(std::string_view listCode) {
    return Compose(listCode, "_Selected");
}
// Nothing separates the code from the id: "A" and 12 give "A12_Watched".
std::string LockerWatchedKey(std::string_view listCode, int itemId) {
    return Compose(listCode, itemId, "_Watched");
}
std::string LockerBoughtKey(std::string_view listCode, int itemId) {
    return Compose(listCode, itemId, "_Bought");
}
std::string LastSessionKey(int levelIndex) {
    return Compose(levelIndex, "LAST_SESSION");
}
std::string RatingsNumberKey(int level) {
    return Compose(level, "RatingsNumber");
}
std::string RatingsKey(int level) {
    return Compose(level, "Ratings");
}

}  // namespace game::keys
