// Frame ticks against a bare loop of virtual calls, scene-wide lookups and template copies.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int kCount = 10000;

class Spinner : public Component {
    ORBIT_COMPONENT(Spinner, Component)
public:
    // Out of line on both sides, so the compiler cannot turn either loop into inlined code.
    [[gnu::noinline]] void tick() override { value += 1; }
    int value = 0;
};
ORBIT_REGISTER(Spinner)

class Probe : public Component {
    ORBIT_COMPONENT(Probe, Component)
public:
    static void declare(TypeBuilder<Probe>& t) {
        t.field("speed", &Probe::speed);
        t.field("next", &Probe::next);
    }
    float speed = 1;
    Ref<Probe> next;
};
ORBIT_REGISTER(Probe)

// The baseline: what a hand-written game loop over the same objects would cost.
struct Plain {
    virtual ~Plain() = default;
    virtual void tick() = 0;
};
struct PlainSpinner : Plain {
    [[gnu::noinline]] void tick() override { value += 1; }
    int value = 0;
};

void ResetWorld() {
    World::instance().clear();
    Clock::instance().reset();
    Clock::instance().setMode(ClockMode::Fixed);
}

void BM_BareVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& o : objects)
            o->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareVirtualCalls);

// The same components, called straight through a list: the engine's own bookkeeping is all that
// BM_WorldTicks adds to this.
void BM_VirtualCallsOnComponents(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    std::vector<Component*> list;
    for (int i = 0; i < kCount; ++i)
        list.push_back(world.createObject("s")->addComponent<Spinner>());
    for (auto _ : state) {
        for (Component* c : list)
            c->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    ResetWorld();
}
BENCHMARK(BM_VirtualCallsOnComponents);

void BM_WorldTicks(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    for (int i = 0; i < kCount; ++i)
        world.createObject("s")->addComponent<Spinner>();
    world.runStarts();
    for (auto _ : state) {
        world.runTicks();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    ResetWorld();
}
BENCHMARK(BM_WorldTicks);

// A whole frame (all phases, nothing else scheduled) over the same 10,000 components.
void BM_WholeFrame(benchmark::State& state) {
    ResetWorld();
    for (int i = 0; i < kCount; ++i)
        World::instance().createObject("s")->addComponent<Spinner>();
    for (auto _ : state)
        FrameLoop::instance().runFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kCount);
    ResetWorld();
}
BENCHMARK(BM_WholeFrame);

// Both loops in one run, in alternating blocks (each block warm in cache, as a real frame loop would
// be), with the ratio as a counter (goal: at most 1.5).
void BM_TickRatio(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    for (int i = 0; i < kCount; ++i)
        world.createObject("s")->addComponent<Spinner>();
    world.runStarts();
    std::vector<std::unique_ptr<Plain>> plain;
    for (int i = 0; i < kCount; ++i)
        plain.push_back(std::make_unique<PlainSpinner>());
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{}, ticks{};
    constexpr int kBlock = 20;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int b = 0; b < kBlock; ++b) {
            for (auto& o : plain)
                o->tick();
            benchmark::ClobberMemory();
        }
        auto t1 = Clock::now();
        for (int b = 0; b < kBlock; ++b) {
            world.runTicks();
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        bare += t1 - t0;
        ticks += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(ticks) / std::chrono::duration<double>(bare);
    ResetWorld();
}
BENCHMARK(BM_TickRatio);

void BM_FindFirstByType(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    for (int i = 0; i < kCount; ++i)
        world.createObject("s")->addComponent<Spinner>();
    world.createObject("p")->addComponent<Probe>();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.findFirst<Probe>());
    ResetWorld();
}
BENCHMARK(BM_FindFirstByType);

void BM_FindAllByType(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    for (int i = 0; i < kCount; ++i)
        world.createObject("s")->addComponent<Spinner>();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.findAll<Spinner>());
    state.SetItemsProcessed(state.iterations() * kCount);
    ResetWorld();
}
BENCHMARK(BM_FindAllByType);

void BM_CopyFiftyObjectTemplate(benchmark::State& state) {
    ResetWorld();
    World& world = World::instance();
    SceneObject* root = world.createObjectIn(&world.templates(), "Tmpl");
    Probe* previous = root->addComponent<Probe>();
    SceneObject* parent = root;
    for (int i = 1; i < 50; ++i) {
        SceneObject* o = world.createObjectIn(nullptr, "part", i % 5 == 0 ? root : parent);
        auto* p = o->addComponent<Probe>();
        p->next = previous;  // every reference points inside the tree and must be re-pointed
        previous = p;
        parent = o;
    }
    for (auto _ : state) {
        SceneObject* copy = world.copy(*root);
        world.destroy(copy);
        world.flushDestroyed();
    }
    ResetWorld();
}
BENCHMARK(BM_CopyFiftyObjectTemplate);

}  // namespace
