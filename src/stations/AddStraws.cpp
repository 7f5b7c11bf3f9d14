/*
 * Does two jobs on separate clocks. The frame tick moves cups from the receiver to the belt, while
 * the belt itself calls ActionFinished for as long as a cup waits at its action slot.
 */
#include "stations/AddStraws.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "stations/ConveyorBelt.h"
#include "stations/StackRemover.h"

namespace game {

ORBIT_REGISTER(AddStraws)

void AddStraws::declare(platform::TypeBuilder<AddStraws>& t) {
    t.field("stacks", &AddStraws::stacks);
    t.field("conveyorbelt", &AddStraws::conveyorbelt);
    t.field("TargetCup", &AddStraws::TargetCup);
    t.field("waittimestamp", &AddStraws::waittimestamp);
    t.field("ActionAnimator", &AddStraws::ActionAnimator);
    t.field("ActionSound", &AddStraws::ActionSound);
    t.field("actiontime", &AddStraws::actiontime);
    t.field("sprayparticles", &AddStraws::sprayparticles);
}

namespace {

constexpr float kActionTime = 2;    // seconds of spraying per straw
constexpr float kLoadInterval = 1;  // seconds between loading attempts

}  // namespace

bool AddStraws::ActionFinished() {
    platform::ParticleSystem* spray = sprayparticles.get();
    if (spray && !spray->isPlaying()) spray->play();
    actiontime += platform::Time::deltaTime();
    // The limit must be passed, not just reached: with frames of 0.5 s the fourth call stands at
    // 2.0 and returns false, the fifth at 2.5 returns true.
    if (actiontime <= kActionTime) return false;
    actiontime = 0;
    if (spray) spray->stop();
    return true;
}

void AddStraws::tick() {
    const float now = platform::Time::time();
    if (waittimestamp > now) return;
    StackRemover* from = stacks.get();
    ConveyorBelt* belt = conveyorbelt.get();
    if (!from || !belt) return;
    platform::SceneObject* next = belt->NextToLoad(*from);
    if (!next) return;
    // A cup is chosen in one frame and loaded in a later one; the choice holds until loading
    // succeeds.
    if (!TargetCup) {
        TargetCup = next;
        return;
    }
    // Set before the attempt, so a refused load also waits a second.
    waittimestamp = now + kLoadInterval;
    if (belt->LoadFrom(*from, TargetCup.get())) TargetCup.reset();
}

}  // namespace game
