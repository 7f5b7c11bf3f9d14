/*
 * Drives a particle system frame by frame and checks how many particles live, where they are and
 * when playing ends. Time moves through step(), at 60 frames to the second, so the expected counts
 * follow from frame numbers. Emission comes from play(), from activating the object or from a
 * direct emit(), while setParticles() replaces the live set by hand.
 */
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <vector>

using namespace platform;

namespace {

class Particles : public testing_support::EngineFixture {
protected:
    // The object is inactive while the component is added and set up, so playOnAwake and seed are
    // in place before activation can start the effect.
    ParticleSystem* system(bool playOnAwake = true, int seed = 3) {
        SceneObject* o = make("Effect");
        o->setPosition({1, 2, 3});
        o->setActive(false);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->seed = seed;
        o->setActive(true);
        return ps;
    }
};

TEST_F(Particles, LiveParticlesReadBackAfterAWrite) {
    ParticleSystem* ps = system(false);
    ps->maxParticles = 4;
    // Two more than maxParticles allows, so the write has to drop the surplus.
    std::vector<Particle> written(6);
    for (size_t i = 0; i < written.size(); ++i) {
        written[i].position = {float(i), 0, 0};
        written[i].velocity = {0, 1, 0};
        written[i].remainingLifetime = 2;
        written[i].startLifetime = 2;
        written[i].size = 0.5f;
        written[i].color = {1, 0, 0, 1};
    }
    ps->setParticles(written);
    EXPECT_EQ(ps->particleCount(), 4) << "capped at maxParticles";

    std::vector<Particle> buffer(ps->maxParticles);
    ASSERT_EQ(ps->getParticles(buffer), 4);
    EXPECT_EQ(buffer[3].position, Vec3(3, 0, 0));
    EXPECT_EQ(buffer[3].color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(buffer[3].size, 0.5f);
    EXPECT_TRUE(ps->isPlaying()) << "live particles count as playing";

    // Written particles carry on from what was written.
    buffer[0].velocity = {0, 0, 6};
    // Writing a span of two replaces the four live particles. After 30 frames, half a second, the
    // first has moved 6 * 0.5 = 3 along z, the second 1 * 0.5 = 0.5 along y, and 2 - 0.5 = 1.5
    // seconds remain.
    ps->setParticles(std::span<const Particle>(buffer.data(), 2));
    step(30);
    ASSERT_EQ(ps->getParticles(buffer), 2);
    EXPECT_NEAR(buffer[0].position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(buffer[1].position.y, 0.5f, 1e-4f);
    EXPECT_NEAR(buffer[0].remainingLifetime, 1.5f, 1e-4f);

    // A small buffer takes what fits.
    std::vector<Particle> one(1);
    EXPECT_EQ(ps->getParticles(one), 1);
    step(60);
    EXPECT_EQ(ps->particleCount(), 2) << "half a second left";
    // The remaining half second is 30 frames; the extra one takes the particles clearly past their
    // end.
    step(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, PlaysOnEnableAndStopsReportingOnceTheLastParticleDies) {
    ParticleSystem* ps = system(true);
    ps->looping = false;
    ps->duration = 1;
    ps->lifetime = {0.5f, 0.5f};
    ps->emissionRate = 20;
    // Playing began on activation in the helper, before a single step.
    EXPECT_TRUE(ps->isEmitting());
    step(30);
    EXPECT_GT(ps->particleCount(), 0);
    step(30);  // one second: emission ends at frame 60
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    step(29);
    EXPECT_TRUE(ps->isPlaying()) << "the last particles are born in frame 60 and live 30 frames";
    // Frame 91 in total. Particles born in frame 60 with 30 frames to live are still there at
    // frame 89 and gone by now.
    step(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Deactivating and activating the object restarts it (play on awake), with none left over.
    ps->object().setActive(false);
    EXPECT_FALSE(ps->isPlaying());
    ps->object().setActive(true);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Particles, StopLetsParticlesFinishUnlessCleared) {
    ParticleSystem* ps = system(false);
    ps->lifetime = {1, 1};
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    step(30);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    // Ends emission but leaves the live particles, and isPlaying() stays true until the last of
    // them dies. With a lifetime of one second, the 61 frames stepped below outlast them all.
    ps->stop();
    EXPECT_TRUE(ps->isPlaying());
    step(1);
    EXPECT_LE(ps->particleCount(), alive);
    step(60);
    EXPECT_FALSE(ps->isPlaying());

    ps->play();
    step(10);
    // With true the live particles go at once, without waiting for a step.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, BurstsFireOncePerCycleAndRespectTheCap) {
    ParticleSystem* ps = system(false);
    ps->emissionRate = 0;
    ps->duration = 1;
    // Five seconds outlast the 90 frames stepped here, so no particle dies and the counts change
    // through bursts alone.
    ps->lifetime = {5, 5};
    ps->bursts = {{0, 10}, {0.5f, 5}};
    ps->play();
    step(1);
    EXPECT_EQ(ps->particleCount(), 10);
    step(28);
    EXPECT_EQ(ps->particleCount(), 10);
    step(1);  // frame 30: half a second
    EXPECT_EQ(ps->particleCount(), 15);
    step(29);
    EXPECT_EQ(ps->particleCount(), 15);
    step(1);  // frame 60: the second cycle starts with the first burst again
    EXPECT_EQ(ps->particleCount(), 25);
    // The burst of 5 due at frame 90 would bring 25 to 30; the cap leaves room for 2 of them.
    ps->maxParticles = 27;
    step(30);
    EXPECT_EQ(ps->particleCount(), 27);
}

TEST_F(Particles, TheBufferHoldsTheBusiestMomentWithoutMovingOnceEmittingStarts) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        Vec2 lifetime;
        float duration;
        int cap;
    };
    // The first three stay below their cap of 200: the steady stream, for instance, peaks near 30
    // * 2 = 60. The last would pass 100 from its stream alone, so its cap of 25 sets the size.
    const Case cases[] = {
        {"a steady stream", 30, {}, {1, 2}, 5, 200},
        {"bursts outliving their cycle", 0, {{0, 10}, {0.25f, 7}}, {2.5f, 3}, 1, 200},
        {"a stream with a burst", 12, {{0.1f, 20}}, {0.5f, 1.5f}, 2, 200},
        {"a cap below the peak", 50, {{0, 40}}, {2, 2}, 1, 25},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = system(false);
        ps->emissionRate = c.rate;
        ps->bursts = c.bursts;
        ps->lifetime = c.lifetime;
        ps->duration = c.duration;
        ps->maxParticles = c.cap;
        ps->play();
        // Taken after play() and before the first step. Should the storage grow later, its address
        // may change, which the loop checks after each frame.
        const Particle* buffer = ps->particles().data();
        ASSERT_NE(buffer, nullptr) << c.what << ": room is made before the first particle";
        int busiest = 0;
        // 480 frames are eight seconds, longer than the longest cycle of five.
        for (int frame = 0; frame < 480; ++frame) {
            step(1);
            busiest = std::max(busiest, ps->particleCount());
            ASSERT_EQ(ps->particles().data(), buffer) << c.what << ": moved in frame " << frame;
        }
        EXPECT_LE(busiest, c.cap) << c.what;
        // Guards against passing with an idle emitter: more than 20 particles for a cap of 200,
        // more than 2 for a cap of 25.
        EXPECT_GT(busiest, c.cap / 10) << c.what << ": the case keeps the emitter busy";
        // Takes the finished effect out of the world so that the next case runs without it.
        World::instance().destroy(&ps->object());
    }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = system(true, 11);
    ParticleSystem* b = system(true, 11);
    ParticleSystem* c = system(true, 12);
    // The settings change before the first step, so all three systems run under the same ones and
    // the seed is what sets c apart.
    for (ParticleSystem* ps : {a, b, c}) {
        ps->gravity = 9.8f;
        ps->shape = ParticleShape::Sphere;
    }
    step(45);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 5);
    bool differs = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        // c may hold fewer particles than a, hence the bound; one differing velocity is enough.
        if (i < c->particleCount() && a->particles()[i].velocity != c->particles()[i].velocity)
            differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, EmittedParticlesStartAtTheObjectAndFollowTheirShape) {
    ParticleSystem* ps = system(false);
    ps->object().setEulerAngles({90, 0, 0});  // pitched down: the cone points at the floor
    ps->coneAngle = 10;
    ps->speed = {2, 2};
    // Emits directly, without play() or a step, so the particles are still exactly at the object's
    // position.
    ps->emit(20);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // Within 10 degrees of straight down, a speed of 2 has a downward part of at least 2 *
        // cos(10°), about 1.97.
        EXPECT_LT(p.velocity.y, -1.9f);
    }
    // Colour and size over the life of a particle.
    ps->colorOverLife = {1, 1, 1, 0};
    ps->sizeOverLife = 3;
    Particle p;
    p.size = 1;
    p.startLifetime = 2;
    p.remainingLifetime = 1;
    // Half the life is over: the size factor is halfway from 1 to 3, giving 2, and the alpha
    // halfway from 1 to 0.
    EXPECT_FLOAT_EQ(ps->currentSize(p), 2.0f);
    EXPECT_FLOAT_EQ(ps->currentColor(p).a, 0.5f);
}

}  // namespace
