#pragma once

// The coin counter of the screen: earned cash icons fly to its target and pay when they get there.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class TotalCash : public platform::Component {
    ORBIT_COMPONENT(TotalCash, platform::Component)
public:
    static void declare(platform::TypeBuilder<TotalCash>& t);

    platform::ObjectRef CashTarget;  // where the icons land: the counter's coin
};

}  // namespace game
