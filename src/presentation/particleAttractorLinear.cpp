/*
 * Each physics step copies the live particles into a buffer, moves them toward the goal and writes
 * them back. The particle system is looked up at start; without it or a target a step does
 * nothing.
 */
#include "presentation/particleAttractorLinear.h"

#include <span>

namespace game {

ORBIT_REGISTER(particleAttractorLinear)

void particleAttractorLinear::declare(platform::TypeBuilder<particleAttractorLinear>& t) {
    t.field("target", &particleAttractorLinear::target);
    t.field("speed", &particleAttractorLinear::speed);
}

void particleAttractorLinear::onStart() {
    ps = getComponent<platform::ParticleSystem>();
}

void particleAttractorLinear::fixedTick(float step) {
    if (!ps || !target) return;
    // A negative limit is held at zero, since the cast would turn it into a huge size.
    m_Particles.resize(static_cast<size_t>(std::max(ps->maxParticles, 0)));
    numParticlesAlive = ps->getParticles(m_Particles);
    // Particles live in the system's simulation space; a local system's goal is the target seen
    // from the system.
    const platform::Vec3 goal = ps->simulationSpace == platform::SimulationSpace::Local
                                    ? ps->object().inverseTransformPoint(target->position())
                                    : target->position();
    for (int i = 0; i < numParticlesAlive; ++i) {
        platform::Particle& p = m_Particles[static_cast<size_t>(i)];
        // With speed 5 and a step of 0.02 a particle covers 0.1 of what is left: 10 away becomes
        // 9, then 8.1. A product above 1 would overshoot the goal.
        p.position += speed * step * (goal - p.position);
    }
    // Entries past the live count are leftovers, so they are not sent back.
    ps->setParticles(
        std::span<const platform::Particle>(m_Particles.data(), static_cast<size_t>(numParticlesAlive)));
}

}  // namespace game
