#pragma once

// Pulls the character's hands and feet to targets on every inverse-kinematics pass of its animation.
// A limb with no target is left to the animation.

#include "platform/scene/Component.h"

namespace platform {
class Animator;
}

namespace game {

class IKControl : public platform::Component {
    ORBIT_COMPONENT(IKControl, platform::Component)
public:
    static void declare(platform::TypeBuilder<IKControl>& t);

    void ResetIk();
    void onStart() override;
    void onAnimatorIk() override;

    platform::Ref<platform::Animator> animator;  // taken from this object at start
    platform::ObjectRef RH;
    platform::ObjectRef LH;
    platform::ObjectRef RL;
    platform::ObjectRef LL;
};

}  // namespace game
