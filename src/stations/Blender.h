#pragma once

// The station that turns produce into cup filling. Crates dropped on its crate holder are unpacked
// one item at a time into its own queue; while its crank is worked (or always, without one) the
// oldest item is blended a tenth at a time into the cup waiting at the filling belt's action slot
// (or into a fixed tank), with a juice stream and scoops of filling. Emptied crates are set aside on
// the used-crates grid; while that grid is full the emptied crate stays and blocks the ones below.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class ActionArea;
class ConveyorBelt;
class ItemManager;
class Rotate;
class StackRemover;
class Tank;

class Blender : public platform::Component {
    ORBIT_COMPONENT(Blender, platform::Component)
public:
    static void declare(platform::TypeBuilder<Blender>& t);

    // --- the stream and its sounds, renewed by every blend tick for 0.2 s
    void ActivateFluid(JuiceColor TheJuice);
    void DeactivateFluid();

    void tick() override;

    platform::Ref<StackRemover> CrateHolder;  // crates dropped by the player
    platform::Ref<StackRemover> TheStack;     // unpacked produce, oldest first
    float CollectTimestamp = 0;               // game clock: unpacking waits until then
    platform::Ref<Tank> TargetTank;           // the target while FillCups is off
    float Waittimestamp = 0;                  // game clock of the next blend tick
    platform::Ref<ItemManager> UsedCrates;    // where emptied crates go
    float theamount = 0;                      // blending left on the oldest item
    platform::Ref<platform::ParticleSystem> FluidParticles;
    platform::Ref<platform::AudioSource> TheSound;      // pouring
    platform::Ref<platform::AudioSource> BlenderSound;  // motor
    platform::ObjectRef UsedCratesNotification;         // the live "STUCK" notice
    bool FillCups = false;                              // on: the target is the cup at the belt's action slot
    platform::Ref<ConveyorBelt> TargetConveyorBelt;
    platform::Ref<ActionArea> TheActionArea;  // set: blends only while the area is worked
    platform::Ref<Rotate> blendrotate;        // the blade, spinning while it blends
    float ActionTimestamp = 0;                // game clock: a second past the last blend tick
    platform::ObjectRef SpawnPos;             // where scoops appear
    float AliveTimestamp = 0;                 // game clock: the stream stays on until then

private:
    void Blend();
    void Unpack();
    Tank* Target() const;
    void SpinBlade(bool on);
};

}  // namespace game
