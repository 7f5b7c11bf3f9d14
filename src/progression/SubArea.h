#pragma once

// A region of a level whose plants are gated: they are never harvested while it is locked.

#include "platform/scene/Component.h"

namespace game {

class SubArea : public platform::Component {
    ORBIT_COMPONENT(SubArea, platform::Component)
public:
    static void declare(platform::TypeBuilder<SubArea>& t);

    int Which = 0;          // the sub-area's number
    bool Unlocked = false;  // set once the level's active sub-area number reaches this one's
};

}  // namespace game
