/*
 * Keeps one group's four upgrade levels in the preferences and treats the stored values as the
 * source of truth. A raise writes the next level under a composed key, then RefreshAll reads all
 * four back into the fields, redraws the bars and has the helpers, the harvesters and the player
 * refresh their stats. Keys take in the number of the level found in the world, so the same group
 * keeps separate levels in differently numbered cafes.
 */
#include "workers/UpgradeStat.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/UiImage.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "services/Analytics_Man.h"
#include "workers/AiControl.h"
#include "workers/Helper.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(UpgradeStat)

namespace {

constexpr int kMaxLevel = 5;
constexpr int kComplete = 2;  // the analytics progression status of a finished step

// Stores the next level (at most the top), refreshes everyone and reports the event, also at the top.
void Raise(UpgradeStat& stat, UpgradeKind kind, const char* eventName) {
    const std::string key = UpgradeKey(SpawnedLevelNumber(), stat.PrefName, kind);
    // The value read is already clamped, so a stored 4 becomes 5, a stored 5 stays 5, and a stored
    // -3 counts as 0 and becomes 1.
    platform::Prefs::setInt(key, std::min(ReadUpgradeLevel(key) + 1, kMaxLevel));
    // Must follow the write, because RefreshAll takes the levels from the preferences and not from
    // the fields.
    stat.RefreshAll();
    GameManager* gm = GameManager::instance.get();
    if (Analytics_Man* analytics = gm ? gm->analytics_Man.get() : nullptr)
        analytics->Progression(kComplete, eventName);
}

void Draw(platform::UiImage* bar, int level) {
    // The cast comes before the division to keep the fraction: level 3 fills 0.6 of the bar, where
    // integer division would give 0.
    if (bar) bar->setFillAmount(static_cast<float>(level) / kMaxLevel);
}

}  // namespace

void UpgradeStat::declare(platform::TypeBuilder<UpgradeStat>& t) {
    t.field("HandCartCapacityProgress", &UpgradeStat::HandCartCapacityProgress);
    t.field("CapacityProgress", &UpgradeStat::CapacityProgress);
    t.field("SpeedProgress", &UpgradeStat::SpeedProgress);
    t.field("HarvestSpeedProgress", &UpgradeStat::HarvestSpeedProgress);
    t.field("PrefName", &UpgradeStat::PrefName);
    t.field("HandCartCapacity", &UpgradeStat::HandCartCapacity);
    t.field("Capacity", &UpgradeStat::Capacity);
    t.field("Speed", &UpgradeStat::Speed);
    t.field("HarvestSpeed", &UpgradeStat::HarvestSpeed);
    t.op("UpgradeCapacity", &UpgradeStat::UpgradeCapacity);
    t.op("UpgradeSpeed", &UpgradeStat::UpgradeSpeed);
    t.op("UpgradeHarvestSpeed", &UpgradeStat::UpgradeHarvestSpeed);
    t.op("UpgradeHandCartCapacity", &UpgradeStat::UpgradeHandCartCapacity);
    t.op("RefreshAll", &UpgradeStat::RefreshAll);
}

void UpgradeStat::UpgradeCapacity() {
    Raise(*this, UpgradeKind::Capacity, "UpgradeCapacity");
}

void UpgradeStat::UpgradeSpeed() {
    Raise(*this, UpgradeKind::Speed, "UpgradeSpeed");
}

void UpgradeStat::UpgradeHarvestSpeed() {
    Raise(*this, UpgradeKind::HarvestSpeed, "UpgradeHarvestSpeed");
}

void UpgradeStat::UpgradeHandCartCapacity() {
    Raise(*this, UpgradeKind::HandCartCapacity, "UpgradeHandCartCapacity");
}

void UpgradeStat::RefreshAll() {
    // Looked up once, so the four keys share one cafe number and the world is searched for it a
    // single time.
    const int level = SpawnedLevelNumber();
    Speed = ReadUpgradeLevel(UpgradeKey(level, PrefName, UpgradeKind::Speed));
    Draw(SpeedProgress.get(), Speed);
    Capacity = ReadUpgradeLevel(UpgradeKey(level, PrefName, UpgradeKind::Capacity));
    Draw(CapacityProgress.get(), Capacity);
    HarvestSpeed = ReadUpgradeLevel(UpgradeKey(level, PrefName, UpgradeKind::HarvestSpeed));
    Draw(HarvestSpeedProgress.get(), HarvestSpeed);
    HandCartCapacity = ReadUpgradeLevel(UpgradeKey(level, PrefName, UpgradeKind::HandCartCapacity));
    Draw(HandCartCapacityProgress.get(), HandCartCapacity);
    // Every worker, hired yet or not, so that one hired later starts with the levels of the moment.
    platform::World& world = platform::World::instance();
    // The fields are all set by now, so a consumer that reads this group while refreshing sees the
    // new levels.
    for (Helper* carrier : world.findAll<Helper>(true))
        carrier->Refreshtats();
    for (AiControl* harvester : world.findAll<AiControl>(true))
        harvester->Refreshtats();
    GameManager* gm = GameManager::instance.get();
    if (Player* player = gm ? gm->ThePlayer.get() : nullptr) player->Refreshtats();
}

void UpgradeStat::onEnable() {
    RefreshAll();
}

std::string UpgradeKey(int level, std::string_view group, UpgradeKind kind) {
    // Repeats the Capacity case as a default, so the pointer is set even for a value outside the
    // enumeration.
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
    return keys::Compose(level, group, suffix);
}

int SpawnedLevelNumber() {
    const Level* level = platform::World::instance().findFirst<Level>();
    return level ? level->WhichLevel : 0;
}

int ReadUpgradeLevel(const std::string& key) {
    // Clamps the result and leaves the store as it is: a stored 9 is read as 5 and a stored -1 as
    // 0.
    return std::clamp(platform::Prefs::getInt(key), 0, kMaxLevel);
}

}  // namespace game
