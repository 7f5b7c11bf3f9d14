// Ray casts and character mover steps in a 500-collider cafe, each against the raw Bullet queries
// they wrap, measured in the same run (goal: at most 1.5 times the raw cost).

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using namespace platform;

namespace {

// The floor and the four walls count towards this total; the player's mover comes on top of it.
constexpr int kColliders = 500;
constexpr int kRays = 100000;
constexpr int kSteps = 1000;
constexpr float kHalfSize = 20;  // the cafe floor spans -20..20 on x and z

using Stopwatch = std::chrono::steady_clock;

// World, Clock and FrameLoop are singletons shared by the benchmarks of the process, so each
// benchmark calls this before building its cafe and again when done. The fixed mode is set after
// the clock's reset, so it is the mode the benchmark starts with.
void ResetWorld() {
    World::instance().clear();
    Clock::instance().reset();
    Clock::instance().setMode(ClockMode::Fixed);
    FrameLoop::instance().reset();
}

// Floor, four walls, and furniture: tables, counters and pads (boxes), stools (capsules), plants
// (spheres) and a few trigger volumes, on layers 0..5.
void BuildCafe() {
    World& world = World::instance();
    // A fixed seed gives the same cafe in each run. The order of the draws is part of the layout:
    // one more uniform() call shifts everything placed after it.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto box = [&](Vec3 position, Vec3 size, int layer, bool trigger = false) {
        SceneObject* o = world.createObject("Box");
        o->setPosition(position);
        o->setLayer(layer);
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
    };
    // Centred at -0.5 and 1 high, so the floor's top lies at y = 0 and the furniture heights below
    // count from there.
    box({0, -0.5f, 0}, {2 * kHalfSize, 1, 2 * kHalfSize}, 0);
    // A wall 1 thick centred at 20.5 has its inner face at 20, the floor's edge. The walls on x
    // are 42 long, from -21 to 21, and close the corners; the walls on z are 40 long and fit
    // between them.
    box({kHalfSize + 0.5f, 1.5f, 0}, {1, 3, 2 * kHalfSize + 2}, 0);
    box({-kHalfSize - 0.5f, 1.5f, 0}, {1, 3, 2 * kHalfSize + 2}, 0);
    box({0, 1.5f, kHalfSize + 0.5f}, {2 * kHalfSize, 3, 1}, 0);
    box({0, 1.5f, -kHalfSize - 0.5f}, {2 * kHalfSize, 3, 1}, 0);
    // Starts at 5 for the floor and walls already placed, so the first piece is of kind 5, a
    // table. The 495 pieces come to 196 pads, 99 tables and counters, 100 stools, 50 plants and 50
    // trigger areas.
    int count = 5;
    while (count < kColliders) {
        // Braced lists are evaluated left to right, so x is drawn before z whatever the compiler.
        const Vec3 at{uniform(-kHalfSize + 1, kHalfSize - 1), 0, uniform(-kHalfSize + 1, kHalfSize - 1)};
        const int kind = count % 10;
        if (kind < 4) {
            box({at.x, 0.05f, at.z}, {1.2f, 0.1f, 1.2f}, 1 + kind % 2);  // pads
        } else if (kind < 6) {
            // Half the height as the centre stands the box on the floor: with h = 0.8 it is
            // centred at 0.4 and spans 0 to 0.8.
            const float h = uniform(0.5f, 1.1f);
            box({at.x, h / 2, at.z}, {uniform(0.6f, 2), h, uniform(0.6f, 2)}, 3);  // tables, counters
        } else if (kind < 8) {
            SceneObject* o = world.createObject("Stool");
            o->setPosition({at.x, 0.5f, at.z});
            o->setLayer(4);
            auto* c = o->addComponent<CapsuleCollider>();
            c->radius = 0.25f;
            c->height = 1;
        } else if (kind < 9) {
            SceneObject* o = world.createObject("Plant");
            o->setPosition({at.x, 0.4f, at.z});
            o->setLayer(5);
            o->addComponent<SphereCollider>()->radius = 0.4f;
        } else {
            box({at.x, 1, at.z}, {2, 2, 2}, 2, true);  // trigger areas
        }
        ++count;
    }
    // One physics step: shapes settled, broadphase rebuilt.
    FrameLoop::instance().runFrame(1.0 / 60.0);
}

// The origins lie at y = 3, above the furniture and the trigger areas, whose tops reach 2. A ray
// of length 5 ends at y = -2, below the floor's top, so it meets the floor if nothing stops it
// earlier. The seed is fixed, so each run casts the same rays.
std::vector<Vec3> RayOrigins() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-kHalfSize, kHalfSize);
    std::vector<Vec3> origins(kRays);
    for (Vec3& o : origins)
        o = {across(rng), 3, across(rng)};
    return origins;
}

// --- down rays ------------------------------------------------------------------------------------

struct RawClosest : btCollisionWorld::ClosestRayResultCallback {
    // Bullet casts rays at convex shapes with its sub-simplex method unless this flag selects GJK.
    // The choice affects both cost and hit points, so the ratio holds for this setting.
    RawClosest(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
};

void BM_DownRays(benchmark::State& state) {
    ResetWorld();
    BuildCafe();
    PhysicsWorld& physics = PhysicsWorld::instance();
    // Both sides query this one Bullet world, so they meet the same shapes and the same
    // broadphase.
    btCollisionWorld& raw = physics.bulletWorld();
    const std::vector<Vec3> origins = RayOrigins();
    const LayerMask mask = ~layerBit(5);  // all but the plants, as a game ray would filter
    Stopwatch::duration ours{}, bullet{};
    int oursHits = 0, rawHits = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counts reported at the end are those of the last pass over
        // the origins. The passes use the same rays.
        oursHits = rawHits = 0;
        const auto t0 = Stopwatch::now();
        for (const Vec3& o : origins) {
            RaycastHit hit;
            oursHits += physics.raycast(o, {0, -1, 0}, 5, hit, mask) ? 1 : 0;
        }
        const auto t1 = Stopwatch::now();
        for (const Vec3& o : origins) {
            // Bullet takes end points where raycast() takes a direction and a length: (0, -1, 0)
            // times 5 from y = 3 ends at y = -2.
            const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 5, o.z);
            RawClosest cb(from, to);
            // Only the mask is set. The callback's filter group stays at Bullet's default, and a
            // collider is tested only if its own mask accepts that group too.
            cb.m_collisionFilterMask = static_cast<int>(mask);
            raw.rayTest(from, to, cb);
            rawHits += cb.hasHit() ? 1 : 0;
        }
        const auto t2 = Stopwatch::now();
        ours += t1 - t0;
        bullet += t2 - t1;
    }
    const double ratio = std::chrono::duration<double>(ours) / std::chrono::duration<double>(bullet);
    state.counters["ratio"] = ratio;
    state.counters["ns_per_ray"] = std::chrono::duration<double, std::nano>(ours).count() /
                                   (static_cast<double>(state.iterations()) * kRays);
    // Guards the ratio: if one side found more hits than the other, the two did different work. It
    // compares totals, not single rays.
    state.counters["same_hits"] = oursHits == rawHits ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kRays);
    std::printf("down rays: %d colliders, %d rays, ours / raw Bullet = %.3f (hits %d vs %d)\n",
                static_cast<int>(physics.colliderCount()), kRays, ratio, oursHits, rawHits);
    ResetWorld();
}
// The fixed count gives 500,000 rays a side. It also spares the library's trial runs in search of
// a count, each of which would build the cafe again and print its own line.
BENCHMARK(BM_DownRays)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- mover steps ----------------------------------------------------------------------------------

// The raw queries a hand-written mover makes, skipping its own capsule.
struct RawSweep : btCollisionWorld::ClosestConvexResultCallback {
    RawSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self_)
        : ClosestConvexResultCallback(from, to), self(self_) {}
    // The sweeps start where the mover's capsule stood, so its own body could stop them at once.
    // Bullet keeps the collision object in m_clientObject, which makes this a pointer comparison
    // ahead of the usual filter. With a null self nothing is skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};
struct RawContacts : btCollisionWorld::ContactResultCallback {
    // Bullet calls this for each contact point, with a negative distance for overlap. As deepest
    // starts at 0, gaps do not count: distances of 0.02, -0.01 and -0.03 leave -0.03.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        deepest = std::min(deepest, cp.getDistance());
        return 0;
    }
    float deepest = 0;
};

// What one mover step hands to the raw pass: the capsule's centre before and after, and how many
// queries of each kind the step made.
struct StepRecord {
    Vec3 start, end;
    int sweeps, contactTests;
};

void BM_MoverSteps(benchmark::State& state) {
    ResetWorld();
    BuildCafe();
    PhysicsWorld& physics = PhysicsWorld::instance();
    btCollisionWorld& raw = physics.bulletWorld();
    SceneObject* player = World::instance().createObject("Player");
    player->setPosition({0, 0.05f, 0});
    auto* mover = player->addComponent<CharacterMover>();
    FrameLoop::instance().runFrame(1.0 / 60.0);  // a frame delta for the moves

    // A walk that turns a little each step and turns back at the walls.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> turn(-0.3f, 0.3f);
    float heading = 0;
    // The heading is an angle from +z towards +x, so 0 gives (0, 0, 5) and the speed is 5 whatever
    // the angle. Negating both coordinates in atan2 aims at the middle: at (19, 0, 0) the heading
    // becomes -pi/2 and the velocity (-5, 0, 0).
    auto nextVelocity = [&]() {
        heading += turn(rng);
        const Vec3 p = player->position();
        if (std::abs(p.x) > kHalfSize - 2 || std::abs(p.z) > kHalfSize - 2) heading = std::atan2(-p.x, -p.z);
        return Vec3{std::sin(heading) * 5, 0, std::cos(heading) * 5};
    };

    // A probe capsule of the mover's size outside the world for the raw contact tests.
    btCapsuleShape capsule(mover->radius, mover->height - 2 * mover->radius);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    const btCollisionObject* moverBody = nullptr;
    // Finds the mover's body through the collider stored as its user pointer. The cast to
    // Collider* comes first because the user pointer is untyped: the addresses match only if both
    // were taken as the same base class. Without a match moverBody stays null and RawSweep leaves
    // nothing out.
    for (int i = 0; i < raw.getNumCollisionObjects(); ++i)
        if (raw.getCollisionObjectArray()[i]->getUserPointer() == static_cast<Collider*>(mover))
            moverBody = raw.getCollisionObjectArray()[i];

    // Sized once up front, so the timed loops only overwrite entries and never allocate for them.
    std::vector<StepRecord> records(kSteps);
    std::vector<Vec3> velocities(kSteps);
    Stopwatch::duration ours{}, bullet{};
    for (auto _ : state) {
        // Velocities are drawn ahead of the moves, which keeps random numbers and trigonometry out
        // of the time per step.
        state.PauseTiming();
        for (Vec3& v : velocities)
            v = nextVelocity();
        state.ResumeTiming();

        const auto t0 = Stopwatch::now();
        for (int i = 0; i < kSteps; ++i) {
            StepRecord& r = records[i];
            // The player's position plus the mover's centre offset is the middle of the capsule,
            // which is the point Bullet's transforms need.
            r.start = player->position() + mover->center;
            // The counters are running totals, so a copy from before the move is subtracted
            // afterwards: 120 sweeps before and 123 after make 3 for this step.
            const PhysicsWorld::Stats before = physics.stats();
            mover->simpleMove(velocities[i]);
            r.end = player->position() + mover->center;
            r.sweeps = static_cast<int>(physics.stats().sweeps - before.sweeps);
            r.contactTests = static_cast<int>(physics.stats().contactTests - before.contactTests);
        }
        const auto t1 = Stopwatch::now();
        // The same number of each query, from the same places, with plain Bullet callbacks.
        for (const StepRecord& r : records) {
            btTransform from, to;
            from.setIdentity();
            to.setIdentity();
            from.setOrigin(btVector3(r.start.x, r.start.y, r.start.z));
            // The contact tests of a step are all made at its start position.
            probe.setWorldTransform(from);
            for (int k = 0; k < r.contactTests; ++k) {
                RawContacts contacts;
                raw.contactTest(&probe, contacts);
                benchmark::DoNotOptimize(contacts.deepest);
            }
            // With three sweeps the targets are 0.3 above the start, then the end's x and z at the
            // start's height, then 0.02 below the end. With two the upward one is left out, and
            // with one only the last remains. Each sweep begins at r.start rather than where the
            // one before it ended.
            for (int k = 0; k < r.sweeps; ++k) {
                // Up, across, then down, as a stepping mover sweeps.
                const Vec3 target = k == 0 && r.sweeps > 2 ? r.start + Vec3(0, 0.3f, 0)
                                    : k == r.sweeps - 1    ? r.end - Vec3(0, 0.02f, 0)
                                                           : Vec3(r.end.x, r.start.y, r.end.z);
                to.setOrigin(btVector3(target.x, target.y, target.z));
                RawSweep sweep(from.getOrigin(), to.getOrigin(), moverBody);
                raw.convexSweepTest(&capsule, from, to, sweep);
                // Marks the result as used, so the compiler cannot treat the query as dead work.
                benchmark::DoNotOptimize(sweep.m_closestHitFraction);
            }
        }
        const auto t2 = Stopwatch::now();
        ours += t1 - t0;
        bullet += t2 - t1;
    }
    // The records are overwritten on each iteration, so these sums describe the last 1,000 steps,
    // while the times cover all iterations.
    double sweeps = 0, contacts = 0;
    for (const StepRecord& r : records) {
        sweeps += r.sweeps;
        contacts += r.contactTests;
    }
    const double ratio = std::chrono::duration<double>(ours) / std::chrono::duration<double>(bullet);
    state.counters["ratio"] = ratio;
    state.counters["us_per_step"] = std::chrono::duration<double, std::micro>(ours).count() /
                                    (static_cast<double>(state.iterations()) * kSteps);
    state.counters["sweeps_per_step"] = sweeps / kSteps;
    state.counters["contacts_per_step"] = contacts / kSteps;
    state.SetItemsProcessed(state.iterations() * kSteps);
    std::printf(
        "mover steps: %d steps, %.2f sweeps and %.2f contact tests a step, ours / raw Bullet = %.3f\n",
        kSteps, sweeps / kSteps, contacts / kSteps, ratio);
    ResetWorld();
}
// 20 iterations of 1,000 steps each. The player is not put back between them, so they form one
// walk of 20,000 steps.
BENCHMARK(BM_MoverSteps)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
