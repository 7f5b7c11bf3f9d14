#pragma once

// The juice kind and amount of a produce item; tray items of one kind are told apart by it.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class JuiceShow : public platform::Component {
    ORBIT_COMPONENT(JuiceShow, platform::Component)
public:
    static void declare(platform::TypeBuilder<JuiceShow>& t);

    JuiceColor type = JuiceColor::None;
    float Amount = 1;  // how much blending the item gives
};

}  // namespace game
