#include "core/SavedKeys.h"

namespace game::keys {

namespace {
std::string N(int value) {
    return std::to_string(value);
}
}  // namespace

std::string HarvestableKey(int level, int subArea, int childIndex) {
    if (subArea < 0) return N(level) + "_Harvestable" + N(childIndex);
    return N(level) + "_" + N(subArea) + "_Harvestable" + N(childIndex);
}

std::string TankFillKey(int level, int childIndex) {
    return N(level) + "_TankFill_" + N(childIndex);
}

std::string SavedSlotsKey(int level, int parentIndex, int ownIndex, std::string_view namePart) {
    return N(level) + "_" + N(parentIndex) + "_" + N(ownIndex) + "__SavedSlots_" + std::string(namePart) +
           N(ownIndex);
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
    return N(level) + std::string(group) + suffix;
}

std::string UnlockKey(int level, int parentIndex, int ownIndex, std::string_view baseName) {
    return N(level) + "_" + N(parentIndex) + "_" + N(ownIndex) + "_" + std::string(baseName);
}

std::string SavedCostKey(std::string_view unlockKey) {
    return std::string(unlockKey) + "SavedCost";
}
std::string DoneCountKey(int subArea) {
    return N(subArea) + "_DoneCount";
}
std::string SubAreaKey(int level) {
    return N(level) + "_SubArea";
}
std::string PlanetCafeKey(int cafeIndex) {
    return N(cafeIndex) + "_Planet";
}
std::string PlanetCafeSavedCostKey(int cafeIndex) {
    return SavedCostKey(PlanetCafeKey(cafeIndex));
}
std::string TaskAmountKey(int taskIndex) {
    return "Task" + N(taskIndex) + "Amount";
}
std::string GiftTaskAmountKey(int giftChildIndex) {
    return "GiftTask" + N(giftChildIndex) + "Amount";
}
std::string GiftTaskDoneKey(int giftChildIndex) {
    return "GiftTask" + N(giftChildIndex) + "Done";
}
std::string LockerSelectedKey(std::string_view listCode) {
    return std::string(listCode) + "_Selected";
}
std::string LockerWatchedKey(std::string_view listCode, int itemId) {
    return std::string(listCode) + N(itemId) + "_Watched";
}
std::string LockerBoughtKey(std::string_view listCode, int itemId) {
    return std::string(listCode) + N(itemId) + "_Bought";
}
std::string LastSessionKey(int levelIndex) {
    return N(levelIndex) + "LAST_SESSION";
}
std::string RatingsNumberKey(int level) {
    return N(level) + "RatingsNumber";
}
std::string RatingsKey(int level) {
    return N(level) + "Ratings";
}

}  // namespace game::keys
