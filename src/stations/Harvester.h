#pragma once

// The suction tool a character carries. While plants lie in front of it, it pulls their fruit off
// one at a time at its harvest rate; each fruit flies to the muzzle and lands as a little juice of
// the plant's kind in the tank it feeds. The hose turns to the plant, a juice stream runs from the
// plant to the tool and the suction effect and hum play while it works.

#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class Harvestable;
class Model;
class Player;
class Tank;

class Harvester : public platform::Component {
    ORBIT_COMPONENT(Harvester, platform::Component)
public:
    static void declare(platform::TypeBuilder<Harvester>& t);

    // Sends a fruit flying to the muzzle; it lands within 0.5 s at the latest.
    void AddHarvestPart(platform::ObjectRef Part);

    void onStart() override;
    void tick() override;

    platform::ObjectRef Muzzle;                       // where pulled fruit flies to
    std::vector<platform::Ref<Harvestable>> targets;  // plants in reach, first found first
    uint32_t TargetLayer = 0xffffffffu;               // layers the reach ray tests
    float HarvestTimestamp = 0;                       // game clock: earliest next pull
    float HarvestRate = 0.2f;                         // seconds between pulls
    float HarvestAmunt = 0.03f;                       // tank units per landed fruit
    std::vector<platform::ObjectRef> MovingParts;     // fruit in flight, oldest first
    float MovingSpeed = 5;                            // units per second
    platform::ObjectRef Particles;                    // suction effect, shown while harvesting
    platform::Ref<Tank> tank;
    platform::Ref<platform::ParticleSystem> FluidParticles;  // juice stream from the plant to the tool
    platform::AssetPtr<platform::Material> theMat;           // the current plant's juice
    platform::Ref<platform::AudioSource> HarvestSound;       // looping

private:
    void Work(Harvestable& plant);
    void Idle();
    void FindTargets();
    void DropTarget();
    void MoveParts();

    // Found at start: the character carrying the tool, its model, the stream's particle renderers.
    platform::Ref<Player> owner_;
    platform::Ref<Model> model_;
    std::vector<platform::Ref<platform::ParticleSystem>> streams_;
    std::vector<platform::RaycastHit> hits_;
};

}  // namespace game
