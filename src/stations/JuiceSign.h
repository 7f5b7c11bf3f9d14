#pragma once

// A sign that shows only the child matching a cafe's juice kind.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class JuiceSign : public platform::Component {
    ORBIT_COMPONENT(JuiceSign, platform::Component)
public:
    static void declare(platform::TypeBuilder<JuiceSign>& t);

    // Shows each child whose JuiceShow is of kind `thec` and hides the others.
    void SetType(JuiceColor thec);

    std::vector<platform::ObjectRef> objs;  // each carries a JuiceShow
};

}  // namespace game
