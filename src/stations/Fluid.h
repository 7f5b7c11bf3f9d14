#pragma once

// One layer of a tank's juice: takes the material of its kind when it starts, so the kind set
// right after the layer is made is the one it shows.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class Fluid : public platform::Component {
    ORBIT_COMPONENT(Fluid, platform::Component)
public:
    static void declare(platform::TypeBuilder<Fluid>& t);

    void onStart() override;

    JuiceColor Juicecolor = JuiceColor::None;
    platform::Ref<platform::MeshRenderer> rend;
};

}  // namespace game
