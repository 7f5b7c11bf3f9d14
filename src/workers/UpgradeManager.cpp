/*
 * Switches the upgrade panel's object on and off and, when enabled, refreshes the panel, trying
 * again by timer until a game manager exists.
 */
#include "workers/UpgradeManager.h"

#include "core/GameManager.h"
#include "platform/reflect/TypeBuilder.h"
#include "player/Player.h"
#include "workers/UpgradeHud.h"

namespace game {

ORBIT_REGISTER(UpgradeManager)

void UpgradeManager::declare(platform::TypeBuilder<UpgradeManager>& t) {
    t.field("UpgradeHud", &UpgradeManager::UpgradeHud);
    t.op("Openupgrades", &UpgradeManager::Openupgrades);
    t.op("CloseUpgrades", &UpgradeManager::CloseUpgrades);
    t.op("checkrefresh", &UpgradeManager::checkrefresh);
}

void UpgradeManager::Openupgrades() {
    if (game::UpgradeHud* hud = UpgradeHud.get()) hud->object().setActive(true);
    GameManager* gm = GameManager::instance.get();
    // The player is turned even when no panel is set, since the two references are checked
    // separately.
    if (Player* player = gm ? gm->ThePlayer.get() : nullptr) player->object().setEulerAngles({0, 180, 0});
}

void UpgradeManager::CloseUpgrades() {
    if (game::UpgradeHud* hud = UpgradeHud.get()) hud->object().setActive(false);
}

void UpgradeManager::checkrefresh() {
    if (!GameManager::instance.get()) {
        // The delayed call names its method as a string, so renaming the method means changing
        // this text as well.
        invokeLater("checkrefresh", 0.1f);
        return;
    }
    if (game::UpgradeHud* hud = UpgradeHud.get()) hud->Refresh();
}

void UpgradeManager::onEnable() {
    checkrefresh();
}

}  // namespace game
