/*
 * Takes the animator from its own object at start and, on each inverse-kinematics pass, hands it
 * the pose of every limb target that is set.
 */
#include "player/IKControl.h"

#include "platform/reflect/TypeBuilder.h"

#include "platform/anim/Animator.h"

namespace game {

ORBIT_REGISTER(IKControl)

void IKControl::declare(platform::TypeBuilder<IKControl>& t) {
    t.field("animator", &IKControl::animator);
    t.field("RH", &IKControl::RH);
    t.field("LH", &IKControl::LH);
    t.field("RL", &IKControl::RL);
    t.field("LL", &IKControl::LL);
    t.op("ResetIk", &IKControl::ResetIk);
}

void IKControl::onStart() {
    // Replaces whatever the field held. If this leaves it null, onAnimatorIk does nothing.
    animator = getComponent<platform::Animator>();
}

void IKControl::ResetIk() {
    RH.reset();
    LH.reset();
    RL.reset();
    LL.reset();
}

void IKControl::onAnimatorIk() {
    platform::Animator* a = animator.get();
    if (!a) return;
    using platform::AvatarLimb;
    // Points at the reference fields themselves, so each pass reads whatever targets are set at
    // that moment.
    const std::pair<const platform::ObjectRef*, AvatarLimb> limbs[] = {
        {&RH, AvatarLimb::RightHand},
        {&LH, AvatarLimb::LeftHand},
        {&RL, AvatarLimb::RightFoot},
        {&LL, AvatarLimb::LeftFoot},
    };
    // Goals are set at full weight; an empty target sets none.
    for (auto [target, limb] : limbs)
        if (platform::SceneObject* t = target->get()) a->setIkGoal(limb, t->position(), t->rotation(), 1.0f);
}

}  // namespace game
