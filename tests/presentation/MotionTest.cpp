/*
 * Checks components that turn, scroll, attract or punch objects over time. The tests let a counted
 * number of 60 Hz frames pass and compare the result with a value worked out from the speed and
 * the elapsed time, so the expected numbers depend on the length of a step.
 */
#include "platform/anim/PunchScale.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/Bounce.h"
#include "presentation/Rotate.h"
#include "presentation/TextureMove.h"
#include "presentation/particleAttractorLinear.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Motion = testing_support::EngineFixture;

TEST_F(Motion, RotateTurnsAboutTheObjectsOwnAxes) {
    SceneObject* fan = make("Fan");
    fan->setLocalRotation(math::Euler(0, 0, 90));  // tipped on its side
    auto* rotate = fan->addComponent<game::Rotate>();
    rotate->Dir = {0, 1, 0};
    rotate->Speed = 30;  // 30 degrees a second
    step(60);
    // Multiplying the 30 degree turn on the right applies it about the fan's own y axis, which the
    // tip has laid along the world's x axis; a turn about the world's y axis would give another
    // rotation.
    const Quat expected = math::Euler(0, 0, 90) * math::Euler(0, 30, 0);
    EXPECT_LT(math::Angle(fan->localRotation(), expected), 0.05f);
}

TEST_F(Motion, TextureMoveFollowsTheSceneClockAcrossADisable) {
    auto shared = Material::create({0.3f, 0.3f, 0.3f, 1}, TexturePattern::Stripes);
    SceneObject* belt = make("Belt");
    auto* renderer = belt->addComponent<MeshRenderer>();
    renderer->mesh = Mesh::builtin("Box");
    renderer->setSharedMaterial(shared);
    auto* move = belt->addComponent<game::TextureMove>();
    move->DIr = {1, 0.5f};
    move->Speed = 2;
    // The offset runs against DIr and depends on the clock alone: at a scene time of 0.5 s it is
    // (-1, -0.5).
    auto expected = [&] {
        const float t = Time::sceneTime();
        return Vec2(-1 * t * 2, -0.5f * t * 2);
    };
    step(30);
    EXPECT_NEAR(math::Distance(renderer->material().mainTextureOffset(), expected()), 0, 1e-5f);
    EXPECT_EQ(shared->mainTextureOffset(), Vec2(0, 0)) << "only this belt's surface moves";

    move->setEnabled(false);
    const Vec2 stopped = renderer->material().mainTextureOffset();
    step(30);
    EXPECT_EQ(renderer->material().mainTextureOffset(), stopped);
    move->setEnabled(true);
    step();
    EXPECT_NEAR(math::Distance(renderer->material().mainTextureOffset(), expected()), 0, 1e-5f)
        << "it jumps to the offset of the current time";
}

TEST_F(Motion, TheAttractorDrawsEachParticleByAShareOfItsDistanceEveryPhysicsStep) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        SCOPED_TRACE(static_cast<int>(space));
        SceneObject* emitter = make("Stream");
        // The shift and turn make the emitter's local space differ from world space, so a mix-up
        // of the two would show in one of the passes.
        emitter->setPosition({10, 0, 0});
        emitter->setLocalRotation(math::Euler(0, 90, 0));
        auto* ps = emitter->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // With no emission of its own and no start speed, the attractor is what moves the five
        // particles.
        ps->emissionRate = 0;
        ps->speed = {0, 0};
        ps->lifetime = {10, 10};
        ps->shapeRadius = 1;
        ps->simulationSpace = space;
        SceneObject* goal = make("Tank");
        goal->setPosition({10, 4, 2});
        auto* attractor = emitter->addComponent<game::particleAttractorLinear>();
        attractor->target = goal;
        attractor->speed = 6;
        step();
        ps->emit(5);
        std::vector<float> before;
        for (const Particle& p : ps->particles())
            before.push_back(math::Distance(ps->worldPosition(p), goal->position()));
        step();
        ASSERT_EQ(attractor->numParticlesAlive, 5);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(math::Distance(ps->worldPosition(ps->particles()[i]), goal->position()),
                        before[i] * (1 - 6 * kFrame), 1e-4f);
    }
}

TEST_F(Motion, ABouncePunchesTheScaleNowOrAfterADelay) {
    SceneObject* icon = make("Icon");
    auto* bounce = icon->addComponent<game::Bounce>();
    step();
    bounce->DoPulse();
    EXPECT_TRUE(Tweens::isPunching(*icon));
    step(30);
    EXPECT_NE(icon->localScale(), Vec3(1));
    // This makes 91 frames in all, about 1.52 s: just past the end of the punch.
    step(61);
    EXPECT_FALSE(Tweens::isPunching(*icon)) << "1.5 s";
    EXPECT_EQ(icon->localScale(), Vec3(1));

    bounce->DelayBounce(0.5f);
    // 29 frames are about 0.48 s and 31 about 0.52 s, on either side of the 0.5 s delay.
    step(29);
    EXPECT_FALSE(Tweens::isPunching(*icon));
    step(2);
    EXPECT_TRUE(Tweens::isPunching(*icon));
}

}  // namespace
