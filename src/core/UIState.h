#pragma once

#include "platform/scene/Component.h"

namespace game {

// Holds the on-screen log view; no behaviour of its own.
class UIState : public platform::Component {
    ORBIT_COMPONENT(UIState, platform::Component)
public:
    static void declare(platform::TypeBuilder<UIState>& t);

    platform::ObjectRef logScroller;
};

}  // namespace game
