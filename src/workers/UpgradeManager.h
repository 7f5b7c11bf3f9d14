#pragma once

// Holds the upgrade panel for everyone who reaches it through the game manager.

#include "platform/scene/Component.h"

namespace game {

class UpgradeHud;

class UpgradeManager : public platform::Component {
    ORBIT_COMPONENT(UpgradeManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeManager>& t);

    platform::Ref<game::UpgradeHud> UpgradeHud;
};

}  // namespace game
