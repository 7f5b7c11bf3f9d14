#pragma once

// A region of a level whose plants are gated: they are never harvested while it is locked. So far it
// holds the flag the plant rules read; its progress and set-up come with the unlocks.

#include "platform/scene/Component.h"

namespace game {

class SubArea : public platform::Component {
    ORBIT_COMPONENT(SubArea, platform::Component)
public:
    static void declare(platform::TypeBuilder<SubArea>& t);

    bool Unlocked = false;  // set once the level's active sub-area number reaches this one's
};

}  // namespace game
