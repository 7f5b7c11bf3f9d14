#pragma once

// The juice stream of a tank-to-tank pour: particles aimed at the receiving tank, drops along the
// way (FluidFollow) and a pouring sound. Every pour renews it for 0.2 s; it stops by itself once the
// pours end.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class FluidFollow;

class FluidFlow : public platform::Component {
    ORBIT_COMPONENT(FluidFlow, platform::Component)
public:
    static void declare(platform::TypeBuilder<FluidFlow>& t);

    // A kind without a juice material stops the stream instead of showing it.
    void ActivateFluid(JuiceColor TheJuice, platform::Vec3 ThePos);
    void DeactivateFluid();

    platform::Ref<platform::ParticleSystem> FluidParticles;
    float AliveTimestamp = 0;  // game clock: the stream stays on until then
    platform::Ref<platform::AudioSource> TheSound;
    platform::ObjectRef Attractor;  // moved to the stream's end
    platform::Ref<FluidFollow> TheFluidFollow;
};

// Gives `material`, as main and trail material, to every particle system under `stream`'s object
// and starts `stream` unless it is playing. The blender's stream is shown the same way.
void ShowStream(platform::ParticleSystem& stream, const platform::AssetPtr<platform::Material>& material);

}  // namespace game
