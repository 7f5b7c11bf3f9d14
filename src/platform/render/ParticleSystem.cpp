/*
 * Simulates a particle effect on the frame clock. Each tick passes the frame delta to simulate(),
 * which moves the live particles, removes the dead and then emits what the rate and the bursts
 * owe. Rate, bursts and direct emit() calls all end in spawn(), which holds the particle limit and
 * draws from the system's own generator. Enabling and disabling also control the run: disabling
 * stops emission and clears the particles.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/render/RenderRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

ORBIT_REGISTER(ParticleSystem)

void ParticleBurst::declare(RecordBuilder<ParticleBurst>& r) {
    r.field("time", &ParticleBurst::time);
    r.field("count", &ParticleBurst::count);
}

void ParticleSystem::declare(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("looping", &ParticleSystem::looping);
    t.field("duration", &ParticleSystem::duration);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("bursts", &ParticleSystem::bursts);
    t.field("lifetime", &ParticleSystem::lifetime);
    t.field("speed", &ParticleSystem::speed);
    t.field("size", &ParticleSystem::size);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("colorOverLife", &ParticleSystem::colorOverLife);
    t.field("sizeOverLife", &ParticleSystem::sizeOverLife);
    t.field("gravity", &ParticleSystem::gravity);
    t.field("shape", &ParticleSystem::shape);
    t.field("coneAngle", &ParticleSystem::coneAngle);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("simulationSpace", &ParticleSystem::simulationSpace);
    t.field("material", &ParticleSystem::material);
    t.field("trailMaterial", &ParticleSystem::trailMaterial);
    t.field("trailLength", &ParticleSystem::trailLength);
    t.field("seed", &ParticleSystem::seed);
    t.op("Play", &ParticleSystem::play);
    t.op("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::stop));
    t.op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::onCreate() {
    // The seed is read only here, so changing it later does not restart the sequence. A seed of 0
    // takes a number from the shared generator, which advances that one by a draw.
    random_.seed(seed != 0 ? static_cast<uint64_t>(seed)
                           : static_cast<uint64_t>(Random::instance().range(1, INT_MAX)));
    reserveForPeak();
}

void ParticleSystem::reserveForPeak() {
    const float longest = std::max({lifetime.x, lifetime.y, 1e-3f});
    int burst = 0;
    for (const ParticleBurst& b : bursts)
        burst += std::max(0, b.count);
    // Cycles whose particles can still be alive together, each with its bursts, plus the steady
    // rate over the longest life (and the one a fractional debt can add).
    const float cycle = std::max(duration, 1e-3f);
    // One cycle more than fits into the longest life, since a life can straddle a cycle's end.
    // With a duration of 5 and lives up to 1.5 this gives 2; at a rate of 10 and one burst of 10
    // the peak is 15 + 2 + 20 = 37.
    const float cycles = looping ? std::ceil(longest / cycle) + 1 : 1;
    const float peak = std::max(emissionRate, 0.0f) * longest + 2 + static_cast<float>(burst) * cycles;
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    // The peak is limited while still a float, because converting one too large for size_t is
    // undefined. The outer min covers a cap that rounds up as a float.
    particles_.reserve(std::min(cap, static_cast<size_t>(std::min(peak, static_cast<float>(cap)))));
    burstFired_.reserve(bursts.size());
}

void ParticleSystem::onEnable() {
    RenderRegistry::instance().particles.add(this, registrySlot_);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    RenderRegistry::instance().particles.remove(registrySlot_);
    // Clearing the emitting flag matters for the next enable: play() would otherwise return early
    // and not begin a new cycle.
    stop(true);
}

void ParticleSystem::tick() {
    simulate(Time::deltaTime());
}

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    // Reserves again because the rate, lifetimes or bursts may have changed since creation.
    // Particles left over from an earlier run stay alive.
    reserveForPeak();
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
}

// At the limit the particle is dropped, not queued, and uses no random numbers. The draws run in a
// fixed order (direction, offset, lifetime, size, speed); reordering them changes what a given
// seed produces.
void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Vec3 dir;
    switch (shape) {
        case ParticleShape::Sphere:
            dir = math::Normalized(random_.insideUnitSphere());
            if (dir == Vec3{0}) dir = math::kForward;
            break;
        case ParticleShape::Hemisphere:
            dir = math::Normalized(random_.insideUnitSphere());
            if (dir == Vec3{0}) dir = math::kForward;
            // Mirrors the back half onto the front, which keeps the spread even without drawing
            // again.
            dir.z = std::fabs(dir.z);
            break;
        case ParticleShape::Cone: {
            // Uniform over the spherical cap within the cone angle.
            const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad);
            // Equal steps in the cosine cover equal areas of the sphere, whereas drawing the angle
            // itself would crowd particles around the axis. At 25 degrees the range is about 0.906
            // to 1; at 0 only straight ahead remains, and at 180 the whole sphere.
            const float cosT = random_.range(cosMax, 1.0f);
            const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
            const float phi = random_.range(0.0f, 2 * math::kPi);
            dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
            break;
        }
    }
    Vec3 offset{0};
    if (shapeRadius > 0) offset = random_.insideUnitSphere() * shapeRadius;
    Particle p;
    // The two ends may be given in either order, as for size and speed below. The floor of a
    // millisecond keeps a newborn from starting out dead.
    p.startLifetime =
        std::max(1e-3f, random_.range(std::min(lifetime.x, lifetime.y), std::max(lifetime.x, lifetime.y)));
    p.remainingLifetime = p.startLifetime;
    p.size = random_.range(std::min(size.x, size.y), std::max(size.x, size.y));
    p.color = startColor;
    const float s = random_.range(std::min(speed.x, speed.y), std::max(speed.x, speed.y));
    // In world space the object's pose is applied once, at birth, and its scale plays no part. In
    // local space the values stay relative to the object, and worldPosition() applies the
    // transform when asked.
    if (simulationSpace == SimulationSpace::World) {
        const SceneObject& o = object();
        p.position = o.position() + math::Rotate(o.rotation(), offset);
        p.velocity = math::Rotate(o.rotation(), dir) * s;
    } else {
        p.position = offset;
        p.velocity = dir * s;
    }
    particles_.push_back(p);
}

void ParticleSystem::fireBursts(float upTo) {
    // Bursts may have been added or removed since play(); added ones start as not yet fired.
    burstFired_.resize(bursts.size(), 0);
    for (size_t i = 0; i < bursts.size(); ++i) {
        // `upTo` grows from step to step, so without the flag a burst would fire again on every
        // later step of the cycle.
        if (burstFired_[i] || bursts[i].time > upTo + kTimeSlack) continue;
        burstFired_[i] = 1;
        emit(bursts[i].count);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live ones first, so particles born this step start where they were emitted.
    const Vec3 fall{0, -gravity * dt, 0};
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the new speed already counts in this step: with
        // gravity 10 and dt 0.1 a resting particle gets -1 and moves by -0.1.
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!emitting_) return;
    const float cycle = std::max(duration, 1e-3f);
    float to = cycleTime_ + dt;
    // The fraction of a particle is carried over, so low rates work at any frame length. At a rate
    // of 10 and dt 0.016 each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    emit(due);
    // Bursts left in the old cycle fire before the flags are cleared for the next. With a duration
    // of 5, a step from 4.99 by 0.02 fires those, wraps to 0.01 and then fires a burst set at time
    // 0. The clamp to 0 is for steps that end within the slack just short of the cycle.
    if (to + kTimeSlack >= cycle) {
        fireBursts(cycle);
        burstFired_.assign(bursts.size(), 0);
        // Only emission ends here; the live particles age on in later steps.
        if (!looping) {
            emitting_ = false;
            cycleTime_ = cycle;
            return;
        }
        to = std::max(0.0f, to - cycle);
    }
    fireBursts(to);
    cycleTime_ = to;
}

// The buffer receives copies, so edits take effect only when handed back through setParticles().
int ParticleSystem::getParticles(std::span<Particle> buffer) const {
    const size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> buffer) {
    // Entries past the limit are dropped, and emission carries on unchanged. An entry with no life
    // remaining is removed by the next step.
    const size_t n = std::min(buffer.size(), static_cast<size_t>(std::max(0, maxParticles)));
    particles_.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

namespace {
float Age(const Particle& p) {
    // Runs from 0 at birth to 1 at death. Particles handed in from outside may have a start
    // lifetime of 0 or more life left than they started with, hence the check and the clamp.
    return p.startLifetime > 0 ? math::Clamp01(1 - p.remainingLifetime / p.startLifetime) : 1.0f;
}
}  // namespace

float ParticleSystem::currentSize(const Particle& p) const {
    const float age = Age(p);
    // A particle born at 0.2 with sizeOverLife 0.5 is scaled by 0.75 at half its life, giving
    // 0.15.
    return p.size * math::Lerp(1.0f, sizeOverLife, age);
}

Color ParticleSystem::currentColor(const Particle& p) const {
    const float age = Age(p);
    // The multiplier starts at white, so a newborn shows its own colour; with an end alpha of 0 it
    // is half as opaque at half its life.
    const Color k = math::Lerp(Color{1, 1, 1, 1}, colorOverLife, age);
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : object().transformPoint(p.position);
}

}  // namespace platform
