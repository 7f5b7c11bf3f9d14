#pragma once

// Draws the live particles of its object's particle system toward a target, each by a fixed share
// of its distance every physics step: fast when far, slowing as it closes in.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class particleAttractorLinear : public platform::Component {
    ORBIT_COMPONENT(particleAttractorLinear, platform::Component)
public:
    static void declare(platform::TypeBuilder<particleAttractorLinear>& t);

    void onStart() override;
    void fixedTick(float step) override;

    platform::Ref<platform::ParticleSystem> ps;  // this object's, taken at start
    std::vector<platform::Particle> m_Particles;
    platform::ObjectRef target;
    float speed = 5;  // share of the distance per second
    int numParticlesAlive = 0;
};

}  // namespace game
