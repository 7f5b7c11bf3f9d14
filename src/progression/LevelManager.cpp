#include "progression/LevelManager.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/data/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "stations/PoolManager.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(LevelManager)

void LevelManager::declare(platform::TypeBuilder<LevelManager>& t) {
    t.field("Levels", &LevelManager::Levels);
    t.field("SpawnedLevel", &LevelManager::SpawnedLevel);
    t.field("SpawnParent", &LevelManager::SpawnParent);
    t.op("createLevel", &LevelManager::createLevel);
    t.op("NextLevel", &LevelManager::NextLevel);
}

namespace {

platform::SceneObject* Live(const platform::ObjectRef& ref) {
    platform::SceneObject* object = ref.get();
    return object && !object->isDestroyed() ? object : nullptr;
}

// A player arriving in another cafe starts at its marked spot, not on whatever stands where it left
// the last one (the map stand, most often, which would open the map again).
void PlaceAtStart(const platform::SceneObject& level) {
    GameManager* gm = GameManager::instance.get();
    Player* player = gm ? gm->ThePlayer.get() : nullptr;
    const platform::SceneObject* start = level.find("PlayerStart");
    if (!player || !start) return;
    player->PauseMovement(0);
    player->object().setPosition(start->position());
    if (Cam* cam = gm->cam.get()) cam->object().setPosition(start->position());
}

}  // namespace

bool LevelManager::IsSafeLevelName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

platform::SceneObject* LevelManager::GetLevel(int Which) const {
    if (Which < 0 || Which >= static_cast<int>(Levels.size())) return nullptr;
    const std::string& name = Levels[static_cast<size_t>(Which)];
    if (!IsSafeLevelName(name)) return nullptr;
    return platform::Resources::instance().loadTemplate("Levels/" + name);
}

int LevelManager::ActiveIndex() const {
    if (Levels.empty()) return 0;
    return std::clamp(platform::Prefs::getInt(keys::ActiveLevel), 0, static_cast<int>(Levels.size()) - 1);
}

void LevelManager::NextLevel() {
    const int next = ActiveIndex() + 1;
    platform::Prefs::setInt(keys::ActiveLevel, next >= static_cast<int>(Levels.size()) ? 0 : next);
}

int LevelManager::SpawnedIndex() const {
    // A cafe's root carries its template's name, whether it was spawned or placed in the scene.
    const platform::SceneObject* live = Live(SpawnedLevel);
    if (!live) return -1;
    auto it = std::find(Levels.begin(), Levels.end(), live->name());
    return it == Levels.end() ? -1 : static_cast<int>(it - Levels.begin());
}

Level* LevelManager::SpawnedLevelComponent() const {
    platform::SceneObject* live = Live(SpawnedLevel);
    return live ? live->getComponent<Level>() : nullptr;
}

void LevelManager::createLevel() {
    const int which = ActiveIndex();
    platform::SceneObject* old = Live(SpawnedLevel);
    if (old && which == SpawnedIndex()) return;
    platform::SceneObject* pref = GetLevel(which);
    if (!pref) return;
    platform::SceneObject* parent = SpawnParent ? SpawnParent.get() : (old ? old->parent() : nullptr);
    platform::World& world = platform::World::instance();
    platform::SceneObject* level = world.copy(*pref, parent);
    // The cafe keeps the place of the one it replaces (first under its parent, before the player).
    level->setSiblingIndex(old ? old->siblingIndex() : 0);
    SpawnedLevel = level->ref();
    if (!old) return;
    world.destroy(old);
    GameManager* gm = GameManager::instance.get();
    // Pooled objects that sat in the old cafe's grids went with it.
    if (PoolManager* pools = gm ? gm->poolman.get() : nullptr) pools->ForgetDestroyed();
    PlaceAtStart(*level);
}

}  // namespace game
