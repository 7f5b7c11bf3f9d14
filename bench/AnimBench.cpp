// The animation pass of a crowd of characters, against writing the same poses by hand.

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr int kCharacters = 50;  // a cafe at peak: customers, workers, the player

// Holds the right hand on a point in front, as the game's carriers do.
class Grip : public Component {
    ORBIT_COMPONENT(Grip, Component)
public:
    // The point is given in the object's own space and converted at each call, so the goal follows
    // the character. Needs an Animator on the same object, which MakeCharacter adds.
    void onAnimatorIk() override {
        getComponent<Animator>()->setIkGoal(
            AvatarLimb::RightHand, object().transformPoint({0.35f, 1.2f, 0.35f}), object().rotation());
    }
};
ORBIT_REGISTER(Grip)

SceneObject* MakeCharacter(World& w, int i) {
    SceneObject* root = w.createObject("Npc");
    // Rows of ten: character 23 stands at x 3, z 2.
    root->setPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    SceneObject* body = w.createObject("Body", root);
    body->setLocalPosition({0, 1, 0});
    w.createObject("Head", body)->setLocalPosition({0, 0.5f, 0});
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        SceneObject* arm = w.createObject("Arm" + s, body);
        arm->setLocalPosition({0.3f * side, 0.4f, 0});
        SceneObject* forearm = w.createObject("Forearm" + s, arm);
        forearm->setLocalPosition({0, -0.3f, 0});
        w.createObject("Hand" + s, forearm)->setLocalPosition({0, -0.3f, 0});
        SceneObject* leg = w.createObject("Leg" + s, root);
        leg->setLocalPosition({0.12f * side, 0.9f, 0});
        SceneObject* shin = w.createObject("Shin" + s, leg);
        shin->setLocalPosition({0, -0.45f, 0});
        w.createObject("Foot" + s, shin)->setLocalPosition({0, -0.45f, 0});
    }
    auto* animator = root->addComponent<Animator>();
    AnimatorLayer layer;
    layer.transitions = {{"Idle", "Move", "V", AnimCondition::Greater, 0.1f},
                         {"Move", "Idle", "V", AnimCondition::Less, 0.1f}};
    animator->layers = {layer};
    // Every third character gets 0, below the 0.1 threshold; the others get 0.5 or 1.0, above it.
    // Characters 0 to 5 get 0, 1.0, 0.5, 0, 0.5, 1.0. The value stays fixed, so the mix of states
    // is steady while timing.
    animator->setFloat("V", i % 3 == 0 ? 0.0f : 0.5f + 0.5f * static_cast<float>(i % 2));
    if (i % 2 == 0) root->addComponent<Grip>();
    return root;
}

// Called before and after each benchmark, so that neither finds the other's characters. The mode
// is set after the reset so that it holds whatever the reset does.
void ResetWorld() {
    World::instance().clear();
    Clock::instance().reset();
    Clock::instance().setMode(ClockMode::Fixed);
}

// A hand-written pose: every part of every character turned by a sine, nothing looked up.
void BarePoses(const std::vector<std::vector<SceneObject*>>& parts, float t) {
    for (const auto& character : parts)
        for (size_t p = 0; p < character.size(); ++p) {
            // Swings between -30 and 30, two cycles per unit of t, each part one radian ahead of
            // the one before. At t = 0.125 part 0 is at its peak of about 30.
            const float a = 30 * std::sin(6.28f * 2 * t + static_cast<float>(p));
            // The position is written back unchanged; only the rotation moves.
            character[p]->setLocalPose(character[p]->localPosition(), math::Euler(-a, 0, 0));
        }
}

void BM_AnimationPass(benchmark::State& state) {
    ResetWorld();
    for (int i = 0; i < kCharacters; ++i)
        MakeCharacter(World::instance(), i);
    World::instance().runStarts();
    // One pass outside the timed loop, so that work done only on the first pass stays out of the
    // figures.
    AnimationSystem::run();
    for (auto _ : state) {
        Clock::instance().beginFrame(1.0 / 60);
        AnimationSystem::run();
    }
    // Makes the reported rate characters per second rather than passes per second.
    state.SetItemsProcessed(state.iterations() * kCharacters);
    ResetWorld();
}
BENCHMARK(BM_AnimationPass)->Unit(benchmark::kMicrosecond);

// The pass against the bare pose writes in alternating blocks; the ratio is what states, pose
// functions, layers and the goals cost on top of moving the same parts.
void BM_AnimationPassRatio(benchmark::State& state) {
    ResetWorld();
    std::vector<SceneObject*> roots;
    for (int i = 0; i < kCharacters; ++i)
        roots.push_back(MakeCharacter(World::instance(), i));
    World::instance().runStarts();  // binds the rigs
    std::vector<std::vector<SceneObject*>> parts;
    for (SceneObject* root : roots) {
        // Must follow runStarts, since the rigs are bound there. BarePoses uses each pointer
        // unchecked, so every RigPart needs an object in MakeCharacter.
        std::vector<SceneObject*> list;
        for (size_t p = 0; p < kRigPartCount; ++p)
            list.push_back(root->getComponent<Animator>()->rig().part(static_cast<RigPart>(p)));
        parts.push_back(list);
    }
    using Wall = std::chrono::steady_clock;
    Wall::duration bare{}, pass{};
    constexpr int kBlock = 10;
    float t = 0;
    for (auto _ : state) {
        auto t0 = Wall::now();
        for (int b = 0; b < kBlock; ++b)
            BarePoses(parts, t += 1 / 60.0f);
        // Ends the bare block and starts the pass block, so no time falls between the two.
        auto t1 = Wall::now();
        for (int b = 0; b < kBlock; ++b) {
            Clock::instance().beginFrame(1.0 / 60);
            AnimationSystem::run();
        }
        auto t2 = Wall::now();
        bare += t1 - t0;
        pass += t2 - t1;
    }
    // Read the counters rather than the benchmark's own time, which covers both blocks together. A
    // bare total of 2 ms against 10 ms for the pass gives 5.
    state.counters["ratio"] = std::chrono::duration<double>(pass) / std::chrono::duration<double>(bare);
    // Each iteration animates 10 * 50 = 500 characters, so 100 iterations taking 100 ms in the
    // pass come to 2 microseconds each.
    state.counters["us_per_character"] = std::chrono::duration<double, std::micro>(pass).count() /
                                         (double(state.iterations()) * kBlock * kCharacters);
    ResetWorld();
}
BENCHMARK(BM_AnimationPassRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
