#pragma once

// Small effects: particles emitted from the object at a rate and in bursts, moving in a straight
// line under gravity, growing or shrinking and fading over their life, drawn as camera-facing
// squares with a material (by default a soft round spot). Simulated in the frame tick on the game
// clock with the system's own seeded generator, so headless runs repeat exactly.

#include "platform/math/Random.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

enum class ParticleShape {
    Sphere,      // in every direction
    Hemisphere,  // the half in front of the object (its forward axis, +z)
    Cone,        // within coneAngle of the object's forward axis: a stream aimed with lookAt
};
ORBIT_ENUM(ParticleShape, Sphere, Hemisphere, Cone)

enum class SimulationSpace {
    World,  // particles stay where they were emitted when the object moves
    Local,  // particles move with the object
};
ORBIT_ENUM(SimulationSpace, World, Local)

struct ParticleBurst {
    static void declare(RecordBuilder<ParticleBurst>& r);
    float time = 0;  // seconds into each cycle
    int count = 10;
};

// One live particle, in the system's simulation space.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float remainingLifetime = 1;  // seconds; the particle dies at 0
    float startLifetime = 1;
    float size = 0.1f;  // at birth; sizeOverLife scales it over the life
    Color color;        // at birth; colorOverLife multiplies it over the life
};

class ParticleSystem : public Component {
    ORBIT_COMPONENT(ParticleSystem, Component)
public:
    static void declare(TypeBuilder<ParticleSystem>& t);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void tick() override;

    // Control
    // Starts emitting from the beginning of a cycle; does nothing while already emitting.
    void play();
    // Stops emitting; the live particles finish their lives unless `clear` removes them now.
    void stop(bool clear);
    void stop() { stop(false); }
    void clear() { particles_.clear(); }
    // Emitting, or particles still alive: false once every particle died after stop() or after the
    // last cycle of a system that does not loop.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    // Emits now, past the emission rate (bounded by maxParticles).
    void emit(int count);
    // Advances by dt seconds (the frame tick does this with the frame delta).
    void simulate(float dt);

    // Live particles
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to buffer.size() live particles; returns how many were copied.
    int getParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with the first `count` of the buffer (at most maxParticles).
    void setParticles(std::span<const Particle> buffer);
    const std::vector<Particle>& particles() const { return particles_; }

    // Drawing helpers for the renderer: size and colour of a particle at its age.
    float currentSize(const Particle& p) const;
    Color currentColor(const Particle& p) const;
    Vec3 worldPosition(const Particle& p) const;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;  // seconds of one emission cycle
    int maxParticles = 200;
    float emissionRate = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    Vec2 lifetime{1, 1.5f};  // seconds, random between the two
    Vec2 speed{1, 2};        // units per second, random between the two
    Vec2 size{0.1f, 0.2f};   // units, random between the two
    Color startColor;
    Color colorOverLife{1, 1, 1, 0};  // multiplier reached at the end of life, from white at birth
    float sizeOverLife = 1;           // size multiplier reached at the end of life
    float gravity = 0;                // units per second squared, downwards
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25;   // degrees
    float shapeRadius = 0;  // particles start within this distance of the object
    SimulationSpace simulationSpace = SimulationSpace::World;
    std::shared_ptr<Material> material;       // null: a white soft spot
    std::shared_ptr<Material> trailMaterial;  // drawn for the streaks when trailLength > 0
    float trailLength = 0;                    // seconds of motion each particle's streak covers
    int seed = 0;                             // 0: drawn from the game's generator

    // Room for as many particles as the emitter can have alive at once, so that emitting does not
    // grow the buffers in play. Made on creation and on play; an owner that keeps the emitter switched
    // off until it first shows (a creation then, in the middle of play) may make it earlier.
    void reserveForPeak();
    void prepare() override { reserveForPeak(); }

private:
    // Frame deltas are floats summed up: a burst or the end of a cycle due within this much of the
    // cycle time counts as reached, so a burst at 0.5 s fires in frame 30 at 60 fps.
    static constexpr float kTimeSlack = 1e-4f;

    void spawn();
    // Fires the bursts of this cycle due by `upTo` that have not fired yet.
    void fireBursts(float upTo);

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    std::vector<uint8_t> burstFired_;
    bool emitting_ = false;
    int registrySlot_ = -1;
};

}  // namespace platform
