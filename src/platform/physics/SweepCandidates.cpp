#include "platform/physics/SweepCandidates.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>

namespace platform::detail {

namespace {

// Covers rounding in the tree's ray-box test: a leaf it lets through overlaps the sweep's box by more.
constexpr float kSlack = 5e-2f;

struct Gatherer : btDbvt::ICollide {
    const btDbvtNode** out;
    int max;
    int count = 0;
    bool overflow = false;
    Gatherer(const btDbvtNode** out_, int max_) : out(out_), max(max_) {}
    void Process(const btDbvtNode* leaf) override {
        if (count < max)
            out[count++] = leaf;
        else
            overflow = true;
    }
};

}  // namespace

bool SweepCandidates::gather(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                             const btVector3& castMin, const btVector3& castMax) {
    ready_ = false;
    const btVector3 slack(kSlack, kSlack, kSlack);
    const btDbvtVolume box = btDbvtVolume::FromMM(low - slack, high + slack);
    Gatherer g(leaves_, kMaxLeaves);
    // The walk goes through the moving set first, then the resting one.
    for (const btDbvt& set : broadphase.m_sets)
        set.collideTV(set.m_root, box, g);
    if (g.overflow) return false;
    count_ = g.count;
    low_ = low;
    high_ = high;
    castMin_ = castMin;
    castMax_ = castMax;
    ready_ = true;
    return true;
}

bool SweepCandidates::setUp(const btVector3& from, const btVector3& to, btVector3& inverse, unsigned signs[3],
                            btScalar& lambdaMax) const {
    if (!ready_) return false;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(from[i], to[i]) + castMin_[i];
        const float hi = std::max(from[i], to[i]) + castMax_[i];
        if (!(lo >= low_[i] && hi <= high_[i])) return false;
    }
    // As Bullet's sweep sets up its ray through the tree.
    const btVector3 unnormalized = to - from;
    const btVector3 dir = unnormalized.fuzzyZero() ? btVector3(0.0, 0.0, 0.0) : unnormalized.normalized();
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        // A direction so close to zero that its inverse overflows could make the test non-monotone.
        if (!std::isfinite(inverse[i])) return false;
        signs[i] = inverse[i] < 0.0;
    }
    lambdaMax = dir.dot(unnormalized);
    return true;
}

}  // namespace platform::detail
