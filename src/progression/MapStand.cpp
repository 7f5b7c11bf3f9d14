/*
 * Passes a call on to the game manager's UI, which opens the planets; without a manager or UI,
 * nothing happens.
 */
#include "progression/MapStand.h"

#include "core/GameManager.h"
#include "core/UiMan.h"
#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(MapStand)

void MapStand::declare(platform::TypeBuilder<MapStand>& t) {
    t.op("OpenMap", &MapStand::OpenMap);
}

void MapStand::OpenMap() {
    GameManager* gm = GameManager::instance.get();
    if (UiMan* ui = gm ? gm->uiman.get() : nullptr) ui->OpenPlanets();
}

}  // namespace game
