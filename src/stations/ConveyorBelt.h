#pragma once

// A belt of slots that cups ride along. So far it only names the cup waiting at its action slot,
// the one a blender fills; moving cups along and handing them on come with the belt's loaders.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class ConveyorBelt : public platform::Component {
    ORBIT_COMPONENT(ConveyorBelt, platform::Component)
public:
    static void declare(platform::TypeBuilder<ConveyorBelt>& t);

    platform::ObjectRef ActiveItem;  // the cup waiting to be filled at the action slot
};

}  // namespace game
