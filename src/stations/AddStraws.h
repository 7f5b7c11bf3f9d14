#pragma once

// The straw machine over a straw belt and that belt's loader: cups the player drops into its receiver
// go onto the belt's entry slot, at most one a second, and a cup waiting at the belt's action slot
// gets its straw after two seconds of spraying.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class ConveyorBelt;
class StackRemover;

class AddStraws : public platform::Component {
    ORBIT_COMPONENT(AddStraws, platform::Component)
public:
    static void declare(platform::TypeBuilder<AddStraws>& t);

    // One frame of the straw action on the waiting cup; true, and the spray stopped, once it has
    // lasted more than two seconds.
    bool ActionFinished();

    void tick() override;

    platform::Ref<StackRemover> stacks;
    platform::Ref<ConveyorBelt> conveyorbelt;
    platform::ObjectRef TargetCup;                     // the cup being loaded
    float waittimestamp = 0;                           // game clock of the next loading attempt
    platform::Ref<platform::Animator> ActionAnimator;  // plays "Action" as a straw goes in
    platform::Ref<platform::AudioSource> ActionSound;
    float actiontime = 0;  // seconds of action spent on the waiting cup
    platform::Ref<platform::ParticleSystem> sprayparticles;
};

}  // namespace game
