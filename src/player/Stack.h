#pragma once

// A column of carried items, bottom first: the player's hands and cart each hold one, and so does
// every worker. This holds the column's state and capacity; taking, giving and the sway of the
// column come with the carrying work of the stations.

#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class AudioSource;
}

namespace game {

class Stack : public platform::Component {
    ORBIT_COMPONENT(Stack, platform::Component)
public:
    static void declare(platform::TypeBuilder<Stack>& t);

    // False below capacity; otherwise shows the full marker and answers true.
    bool IsFull();
    // The full marker is shown exactly while the column is at capacity.
    void RefreshMax();

    std::vector<platform::ObjectRef> Stacks;  // index 0 at the bottom
    int MaxSize = 5;
    float SwaySpeed = 20;  // per second
    platform::ObjectRef StacksParent;
    platform::Ref<platform::AudioSource> StackSound;
    platform::ObjectRef MaxObj;
    float spacing = 2;  // items per unit of height
    bool UseMax = true;
    platform::ObjectRef Notification;
};

}  // namespace game
