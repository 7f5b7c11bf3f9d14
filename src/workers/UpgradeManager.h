#pragma once

// Opens and closes the upgrade panel for everyone who reaches it through the game manager, and
// loads the panel's levels as soon as there is a game manager to push them through.

#include "platform/scene/Component.h"

namespace game {

class UpgradeHud;

class UpgradeManager : public platform::Component {
    ORBIT_COMPONENT(UpgradeManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeManager>& t);

    // Shows the panel and turns the player to face the camera.
    void Openupgrades();
    void CloseUpgrades();
    // Refreshes the panel once the game manager exists, asking again every 0.1 s until then.
    void checkrefresh();

    void onEnable() override;

    platform::Ref<game::UpgradeHud> UpgradeHud;
};

}  // namespace game
