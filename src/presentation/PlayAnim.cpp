/*
 * Plays the animator state named in the scene data once, when the component starts; an object
 * without an animator is left alone.
 */
#include "presentation/PlayAnim.h"

#include "platform/anim/Animator.h"

namespace game {

ORBIT_REGISTER(PlayAnim)

void PlayAnim::declare(platform::TypeBuilder<PlayAnim>& t) {
    t.field("Anim", &PlayAnim::Anim);
}

void PlayAnim::onStart() {
    if (auto* animator = getComponent<platform::Animator>()) animator->play(Anim);
}

}  // namespace game
