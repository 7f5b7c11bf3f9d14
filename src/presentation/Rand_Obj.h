#pragma once

// Varies a set of decorations each time it is enabled: half the time one of them, chosen evenly,
// shows alone; otherwise all of them show.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Rand_Obj : public platform::Component {
    ORBIT_COMPONENT(Rand_Obj, platform::Component)
public:
    static void declare(platform::TypeBuilder<Rand_Obj>& t);

    void onEnable() override;

    std::vector<platform::ObjectRef> Objs;
};

}  // namespace game
