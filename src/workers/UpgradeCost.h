#pragma once

// The price on one control of the upgrade panel: a click takes `Cost` from the wallet and, only when
// it was paid, runs `Paid` (the upgrade the control stands for). The levels themselves charge nothing.

#include "platform/reflect/CallbackList.h"
#include "platform/scene/Component.h"

namespace game {

class UpgradeCost : public platform::Component {
    ORBIT_COMPONENT(UpgradeCost, platform::Component)
public:
    static void declare(platform::TypeBuilder<UpgradeCost>& t);

    // False when the wallet refused (too little cash, or a spend too soon after the last).
    bool Buy();

    int Cost = 0;
    platform::CallbackList Paid;
};

}  // namespace game
