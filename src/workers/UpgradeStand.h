#pragma once

// The kiosk in the cafe that opens the upgrade panel; its pad's gauge calls OpenUpgrades when full.

#include "platform/scene/Component.h"

namespace game {

class UpgradeStand : public platform::Component {
    ORBIT_COMPONENT(UpgradeStand, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeStand>& t);

    void OpenUpgrades();
};

}  // namespace game
