#pragma once

// The collision world behind every collider: ray casts and the queries character movers make.
// Created by the first collider that switches on, it needs no running app. Queries first bring any
// collider whose object moved up to date, so a ray cast right after a move sees the new pose.

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btDbvtBroadphase;

namespace platform {

class CharacterMover;
class Collider;
namespace detail {
class PairMemo;
class VisitCache;
}  // namespace detail

// Bit n selects layer n.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) {
    return LayerMask(1) << layer;
}

class PhysicsWorld {
public:
    static PhysicsWorld& instance();

    // --- ray casts
    // Rays see every collider in the world, triggers and movers included, whose layer is in `mask`,
    // except `ignore` (a caster's own collider or mover: a ground ray starting at a character's feet).
    // A ray does not see a shape it starts inside of or on the surface of. The direction need not be
    // unit length; a zero direction or length meets nothing.

    // The nearest hit within maxDistance, if any.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask = kAllLayers,
                 const Collider* ignore = nullptr);
    // Every collider met within maxDistance, nearest first, into `hits` (cleared first); the count.
    size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                      LayerMask mask = kAllLayers, const Collider* ignore = nullptr);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask = kAllLayers, const Collider* ignore = nullptr);

    // --- upkeep
    // Brings every collider whose object moved to its new pose. Queries do this themselves; the world
    // also does it once per physics step, together with shape fields written at run time.
    void syncTransforms();
    size_t colliderCount() const;

    // Running totals, for tests and benchmarks.
    struct Stats {
        uint64_t syncs = 0;            // colliders copied from their objects
        uint64_t rays = 0;             // ray queries
        uint64_t sweeps = 0;           // capsule sweeps by movers
        uint64_t sweepsNearby = 0;     // sweeps that tested only the leaves gathered around their move
        uint64_t contactTests = 0;     // overlap tests by movers
        uint64_t pairsRemembered = 0;  // collider tests of rays and sweeps answered from memory
        uint64_t pairsComputed = 0;    // collider tests worked out (and remembered)
        uint64_t walksRemembered = 0;  // queries that met the colliders of an earlier identical one
    };
    const Stats& stats() const;

    // Rays and sweeps remember what each collider answered, and give the same answer again when asked
    // exactly the same question (same shapes and poses), and which colliders their way through the
    // broadphase met: a character standing still repeats its ground and aim queries every frame. On
    // by default; off, every test is worked out afresh.
    void setRemembersPairs(bool on);

    // The underlying collision world, for benchmarks that compare against it.
    btCollisionWorld& bulletWorld();

private:
    friend class Collider;
    friend class CharacterMover;
    struct Impl;

    PhysicsWorld();
    ~PhysicsWorld();

    void add(Collider& collider);
    // Removes without any trigger exits when `quietly` (the collider is being freed).
    void remove(Collider& collider, bool quietly = false);
    void stepSync();
    void syncPending();
    void resync(Collider& collider);
    int triggerCount() const;
    // Enter or exit between a trigger and a mover, to both objects and the trigger's lists.
    static void triggerEvent(bool enter, Collider& trigger, CharacterMover& mover);
    detail::PairMemo& pairMemo();
    detail::VisitCache& visitCache();
    // Whether every collider was brought to its object's pose since the last pose change anywhere.
    bool posesInStep() const;
    // Right after a mover placed its own object, with every pose in step before: only what lies under
    // that object moved, so unless other colliders lie there the world stays in step.
    void keepInStep(CharacterMover& mover);
    const btDbvtBroadphase& broadphase() const;
    // Updates a collider's broadphase bounds, forgetting the stored walks its change could affect.
    void updateBounds(Collider& collider);

    std::unique_ptr<Impl> impl_;
    mutable Stats stats_;
};

inline PhysicsWorld& physics() {
    return PhysicsWorld::instance();
}

}  // namespace platform
