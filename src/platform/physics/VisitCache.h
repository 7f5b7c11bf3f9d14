#pragma once

// The colliders a ray or sweep met on its way through the broadphase tree, in the order it met them,
// kept so that the same query asked again (a character standing still) skips the tree walk.
//
// Which leaves a query meets depends only on their volumes, and their order only on the tree; a
// leaf added, removed or moved elsewhere keeps the others in their order. So a stored walk holds
// until a leaf whose old or new volume reaches into the query's box changes, or the tree is rebuilt.
// What each met collider then answers is worked out (or remembered) afresh.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace platform::detail {

class VisitCache {
public:
    static constexpr int kMaxVisits = 16;
    struct Query {
        uint32_t kind;    // sweep or ray
        uint32_t unused;  // keeps the key free of padding
        uint64_t caster;  // serial of the swept shape; 0 for a ray
        float from[3];
        float to[3];
    };
    struct Walk {
        Query query;
        btVector3 boxMin, boxMax;  // everything the walk can meet lies in here
        int count = 0;
        btBroadphaseProxy* visits[kMaxVisits];
        bool valid = false;
    };

    static Query makeQuery(uint32_t kind, uint64_t caster, const btVector3& from, const btVector3& to);

    // The stored walk of an identical query, or null.
    const Walk* find(const Query& query) const;
    // Stores a walk that met `visits` (the first `count`), for a query whose shape reaches `extent`
    // from its path on every side; a walk longer than kMaxVisits is not kept.
    void store(const Query& query, const btVector3& from, const btVector3& to, const btVector3& extent,
               btBroadphaseProxy* const* visits, int count);

    // A leaf changed from one volume to another: walks that could have met either are forgotten.
    void changed(const btVector3& min, const btVector3& max);
    void clear();
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    uint64_t replayed = 0;  // walks served from the cache

private:
    static constexpr size_t kWalks = 16;
    std::array<Walk, kWalks> walks_{};
    size_t next_ = 0;
    bool enabled_ = true;
};

// A tree leaf's state, to tell whether a broadphase update moved it.
struct LeafState {
    const void* leaf = nullptr;
    int stage = -1;
    btVector3 min{0, 0, 0}, max{0, 0, 0};

    static LeafState of(const btCollisionObject& body);
    bool operator==(const LeafState& other) const;
};

// Forgets the walks a leaf's change could affect: before, after.
void LeafChanged(VisitCache& cache, const LeafState& before, const LeafState& after);

// Collects the proxies one query meets, for VisitCache::store.
struct VisitRecorder {
    btBroadphaseProxy* visits[VisitCache::kMaxVisits];
    int count = 0;
    bool overflow = false;
    void met(btBroadphaseProxy* proxy) {
        if (count < VisitCache::kMaxVisits)
            visits[count++] = proxy;
        else
            overflow = true;
    }
};

}  // namespace platform::detail
