#pragma once

// The broadphase leaves around a whole character move, gathered by one tree query, so that each
// sweep of the move tests only those instead of walking the tree again.
//
// Bullet's walk for a sweep goes depth first through the tree, second child first, and processes the
// leaves whose volume, grown by the swept shape's box, its ray-box test lets through. A box query
// goes through the same tree in the same order, so the leaves it gathers keep the walk's order; a
// leaf the ray test lets through always lies in any box around the sweep's path (the test is
// monotone in the box: a parent's volume holds its children's), and the same ray test on the
// gathered leaves alone picks exactly the leaves the walk would process.

#include <btBulletCollisionCommon.h>

class btDbvtBroadphase;

namespace platform::detail {

class SweepCandidates {
public:
    static constexpr int kMaxLeaves = 48;

    // Gathers the leaves whose volume overlaps [low, high], for sweeps of a shape whose box around
    // its own origin is [castMin, castMax]; false (and nothing gathered) when there are too many.
    bool gather(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                const btVector3& castMin, const btVector3& castMax);
    void clear() { ready_ = false; }
    bool ready() const { return ready_; }
    int count() const { return count_; }

    // Calls visit(proxy) for every gathered leaf the broadphase walk of a sweep from..to would process,
    // in its order, until visit returns false. False, having called nothing, when the sweep reaches
    // out of the gathered box or its direction is too degenerate to be sure: then walk the tree.
    template <class Visit>
    bool walk(const btVector3& from, const btVector3& to, Visit&& visit) const;

private:
    bool setUp(const btVector3& from, const btVector3& to, btVector3& inverse, unsigned signs[3],
               btScalar& lambdaMax) const;

    const btDbvtNode* leaves_[kMaxLeaves];
    int count_ = 0;
    bool ready_ = false;
    btVector3 low_{0, 0, 0}, high_{0, 0, 0};
    btVector3 castMin_{0, 0, 0}, castMax_{0, 0, 0};
};

template <class Visit>
bool SweepCandidates::walk(const btVector3& from, const btVector3& to, Visit&& visit) const {
    btVector3 inverse;
    unsigned signs[3];
    btScalar lambdaMax;
    if (!setUp(from, to, inverse, signs, lambdaMax)) return false;
    for (int i = 0; i < count_; ++i) {
        const btDbvtNode* leaf = leaves_[i];
        // Word for word the tree walk's test of a node.
        btVector3 bounds[2];
        bounds[0] = leaf->volume.Mins() - castMax_;
        bounds[1] = leaf->volume.Maxs() - castMin_;
        btScalar tmin = 1.f;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
        if (!visit(static_cast<btBroadphaseProxy*>(leaf->data))) break;
    }
    return true;
}

}  // namespace platform::detail
