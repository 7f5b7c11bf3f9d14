#pragma once

// A cup's filling, drawn as a chain of scoops in the cup's places. The cup line reads whether every
// place holds a scoop and clears the scoops when the cup's look changes.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class IceCream : public platform::Component {
    ORBIT_COMPONENT(IceCream, platform::Component)
public:
    static void declare(platform::TypeBuilder<IceCream>& t);

    // Every place holds a scoop.
    bool IsFull() const;
    // Switches every scoop off, back to its pool.
    void Clear();

    std::vector<platform::ObjectRef> Spawned;  // in spawn order
    std::vector<platform::ObjectRef> Points;   // the places; as many as the cup holds scoops
};

}  // namespace game
