/*
 * Runs a juice stream that lives only as long as it is renewed. ActivateFluid aims the stream,
 * moves AliveTimestamp forward and makes sure a delayed DeactivateFluid is pending. That check
 * books itself again until the timestamp has passed, then stops particles and sound. The drops are
 * steered through the fields of FluidFollow.
 */
#include "stations/FluidFlow.h"

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "stations/FluidFollow.h"

#include <vector>

namespace game {

ORBIT_REGISTER(FluidFlow)

void FluidFlow::declare(platform::TypeBuilder<FluidFlow>& t) {
    t.field("FluidParticles", &FluidFlow::FluidParticles);
    t.field("AliveTimestamp", &FluidFlow::AliveTimestamp);
    t.field("TheSound", &FluidFlow::TheSound);
    t.field("Attractor", &FluidFlow::Attractor);
    t.field("TheFluidFollow", &FluidFlow::TheFluidFollow);
    t.op("DeactivateFluid", &FluidFlow::DeactivateFluid);
}

void ShowStream(platform::ParticleSystem& stream, const platform::AssetPtr<platform::Material>& material) {
    // Kept from pour to pour: a pour renews the stream every frame.
    static std::vector<platform::Component*> parts;
    // The list is shared by all streams, so the parts of the previous call must go first.
    parts.clear();
    stream.object().getComponentsInChildren(platform::ParticleSystem::staticType(), false, parts);
    for (platform::Component* c : parts) {
        auto* part = static_cast<platform::ParticleSystem*>(c);
        part->material = material;
        part->trailMaterial = material;
    }
    // A stream already emitting is not started again, which lets a pour call this every frame.
    if (!stream.isEmitting()) stream.play();
}

void FluidFlow::ActivateFluid(JuiceColor TheJuice, platform::Vec3 ThePos) {
    FluidFollow* follow = TheFluidFollow.get();
    if (follow) follow->Finaltarget = ThePos;
    GameManager* gm = GameManager::instance.get();
    // No game manager also means no material, and so takes the stopping branch below.
    const auto material = gm ? gm->GetJuiceColor(TheJuice) : nullptr;
    platform::ParticleSystem* stream = FluidParticles.get();
    platform::AudioSource* sound = TheSound.get();
    if (material) {
        if (follow) follow->TheMat = material;
        if (stream) {
            ShowStream(*stream, material);
            stream->object().lookAt(ThePos);
        }
        AliveTimestamp = platform::Time::time() + 0.2f;
        // One check pending at a time: a pour renews the stream every frame, and a check per
        // renewal would pile up for as long as it lasts.
        if (!isInvokingLater("DeactivateFluid")) invokeLater("DeactivateFluid", 0.1f);
        if (sound && !sound->isPlaying()) sound->play();
    } else {
        if (stream) stream->stop();
        if (sound) sound->stop();
    }
    if (Attractor) Attractor->setPosition(ThePos);
    if (follow) follow->Activated = true;
}

// With a last renewal at 5.00 the stream is due until 5.20: checks at 5.05 and 5.15 book another,
// and the one at 5.25 stops it.
void FluidFlow::DeactivateFluid() {
    // Drops are switched off at every check, even while the stream is still due. A running pour
    // switches them on again with its next renewal, so after the last one the drops end before the
    // stream does.
    if (FluidFollow* follow = TheFluidFollow.get()) follow->Activated = false;
    if (AliveTimestamp > platform::Time::time()) {
        invokeLater("DeactivateFluid", 0.1f);
        return;
    }
    if (platform::AudioSource* sound = TheSound.get()) sound->stop();
    if (platform::ParticleSystem* stream = FluidParticles.get()) stream->stop();
}

}  // namespace game
