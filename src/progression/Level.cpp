/*
 * Keeps a level's plant list and its sub-area number, and passes new-area icons on to the shared
 * panel. onStart reads the number under a key built from WhichLevel, which must be set by then. It
 * does not fill the plant list; that takes a separate call to SetUp.
 */
#include "progression/Level.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "progression/NewAreaShow.h"
#include "stations/Harvestable.h"
#include "stations/Tank.h"

namespace game {

ORBIT_REGISTER(Level)

void Level::declare(platform::TypeBuilder<Level>& t) {
    t.field("TheJuiceType", &Level::TheJuiceType);
    t.field("WhichLevel", &Level::WhichLevel);
    t.field("TheIcon", &Level::TheIcon);
    t.field("harvestables", &Level::harvestables);
    t.field("OffloadTank", &Level::OffloadTank);
    t.field("ActiveSubArea", &Level::ActiveSubArea);
    t.op("SetUp", &Level::SetUp);
    t.op("ShowNewArea", &Level::ShowNewArea);
}

void Level::onStart() {
    ActiveSubArea = platform::Prefs::getInt(keys::SubAreaKey(WhichLevel));
    platform::Log::info(std::to_string(ActiveSubArea));
}

void Level::SetUp() {
    // Emptied first, so that a second call does not list plants twice.
    harvestables.clear();
    // Plants of regions still closed are hidden and count too.
    for (Harvestable* plant : object().getComponentsInChildren<Harvestable>(true))
        harvestables.push_back(plant);
    platform::Log::info("SetUp");
}

void Level::ShowNewArea(platform::AssetPtr<platform::Sprite> TheIcon) {
    GameManager* gm = GameManager::instance.get();
    // The parameter hides the field of the same name, so the caller's icon is shown and not the
    // level's own. Without a game manager or panel nothing happens.
    if (NewAreaShow* panel = gm ? gm->newareashow.get() : nullptr) panel->ShowNewArea(std::move(TheIcon));
}

}  // namespace game
