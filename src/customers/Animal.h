#pragma once

// A fed animal of the zoo. A fill timer under it is its feeding gauge, which turns the close camera
// toward the animal while it is worked.

#include "platform/scene/Component.h"

namespace game {

class Animal : public platform::Component {
    ORBIT_COMPONENT(Animal, platform::Component)
};

}  // namespace game
