#pragma once

// Answers of Bullet's narrow phase between a query and one collider, remembered for the next time
// the same question is asked. For convex shapes the narrow phase is a pure function of the two
// shapes, their poses and the closest hit the query has found so far, and a character standing
// still asks the same questions frame after frame: its ground sweep, its ground ray, its aim.
//
// The key holds everything the answer depends on, so an answer is never stale: a moved, resized or
// replaced collider simply asks a new question. What a query lets through (layers, triggers,
// switched-off or destroyed colliders) is decided live before the memo is consulted.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace platform {

class Collider;

namespace detail {

class PairMemo {
public:
    enum class Kind : uint32_t { Sweep = 1, Ray = 2 };
    struct Key {
        Kind kind;
        float closest;        // the query's closest hit fraction when it meets the collider
        uint64_t castShape;   // serial of the swept shape; 0 for a ray
        uint64_t otherShape;  // serial of the collider's shape
        float from[3];        // where a query starts; an overlap test's place twice
        float to[3];
        float pose[12];  // the collider's world transform: basis rows, then origin
    };
    // What Bullet reported for the pair: whether it called the query's addSingleResult, and with what.
    struct Answer {
        bool reported = false;
        float fraction = 0;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
    };

    // The key for a query from `from` to `to` (casting `caster`'s shape for a sweep) meeting `other`,
    // or false when the pair is not one the memo can answer (a shape that is not convex).
    static bool makeKey(Kind kind, float closest, const Collider* caster, const btVector3& from,
                        const btVector3& to, const btCollisionObject& other, Key& key);

    // Where a key lives in the table, for find and store.
    static size_t slotOf(const Key& key);
    const Answer* find(const Key& key, size_t slot);
    void store(const Key& key, size_t slot, const Answer& answer);

    // Switched off, every pair goes to Bullet (the slow path, for tests and comparisons).
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void clear();

    uint64_t answered = 0;  // pairs served from the memo
    uint64_t computed = 0;  // pairs Bullet worked out and the memo took in

private:
    static constexpr size_t kSlots = 1024;
    struct Slot {
        Key key;
        Answer answer;
        bool used = false;
    };

    std::array<Slot, kSlots> slots_{};
    bool enabled_ = true;
};

// Serves one query's pair tests from the memo and hands the memo what Bullet works out. A query's
// needsCollision asks `ask` once the collider passed its own filter; addSingleResult passes what
// Bullet reported to `heard`; the query ends with `finish`.
class PairProbe {
public:
    PairProbe(PairMemo& memo, PairMemo::Kind kind, const Collider* caster, const btVector3& from,
              const btVector3& to)
        : memo_(memo), kind_(kind), caster_(caster), from_(from), to_(to) {}

    // The stored answer, or null when Bullet has to test the pair (what it reports is then taken in).
    const PairMemo::Answer* ask(const btCollisionObject& other, float closest);
    void heard(float fraction, const btVector3& normal, const btVector3& point, bool normalInWorldSpace);
    void finish();

private:
    PairMemo& memo_;
    PairMemo::Kind kind_;
    const Collider* caster_;
    btVector3 from_, to_;
    bool pending_ = false;
    bool spoilt_ = false;  // Bullet reported something a replay could not repeat
    PairMemo::Key key_{};
    size_t slot_ = 0;
    PairMemo::Answer answer_;
};

}  // namespace detail
}  // namespace platform
