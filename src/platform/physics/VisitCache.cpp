/*
 * Keeps recent broadphase walks in a ring of slots, so that a repeated ray or sweep can reuse the
 * proxies it met. The key from makeQuery serves both find and store, and matches only bit for bit.
 * LeafState snapshots from before and after a broadphase update go to LeafChanged, which drops the
 * walks whose box either volume touches.
 */
#include "platform/physics/VisitCache.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstring>

namespace platform::detail {

namespace {

// Covers rounding in the tree's own ray-box test: a leaf it lets through always overlaps the box.
constexpr float kBoxSlack = 1e-2f;

bool Overlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
    for (int i = 0; i < 3; ++i)
        if (aMin[i] > bMax[i] || bMin[i] > aMax[i]) return false;
    return true;
}

}  // namespace

VisitCache::Query VisitCache::makeQuery(uint32_t kind, uint64_t caster, const btVector3& from,
                                        const btVector3& to) {
    Query q;
    // find compares the whole struct with memcmp, so the unused word must be zero too, or equal
    // queries would miss.
    std::memset(&q, 0, sizeof q);
    q.kind = kind;
    q.caster = caster;
    for (int i = 0; i < 3; ++i) {
        q.from[i] = from[i];
        q.to[i] = to[i];
    }
    return q;
}

const VisitCache::Walk* VisitCache::find(const Query& query) const {
    if (!enabled_) return nullptr;
    for (const Walk& w : walks_)
        if (w.valid && std::memcmp(&w.query, &query, sizeof query) == 0) return &w;
    return nullptr;
}

void VisitCache::store(const Query& query, const btVector3& from, const btVector3& to,
                       const btVector3& extent, btBroadphaseProxy* const* visits, int count) {
    if (!enabled_ || count > kMaxVisits) return;
    Walk& w = walks_[next_];
    // Slots are reused in turn, valid or not: the 17th store overwrites the first.
    next_ = (next_ + 1) % kWalks;
    w.query = query;
    const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
    w.boxMin = from;
    w.boxMin.setMin(to);
    // A path from x = 0 to 2 with extent 0.5 gets a box from -0.51 to 2.51.
    w.boxMin -= extent + slack;
    w.boxMax = from;
    w.boxMax.setMax(to);
    w.boxMax += extent + slack;
    w.count = count;
    for (int i = 0; i < count; ++i)
        w.visits[i] = visits[i];
    w.valid = true;
}

void VisitCache::changed(const btVector3& min, const btVector3& max) {
    for (Walk& w : walks_)
        if (w.valid && Overlap(min, max, w.boxMin, w.boxMax)) w.valid = false;
}

void VisitCache::clear() {
    for (Walk& w : walks_)
        w.valid = false;
}

void VisitCache::setEnabled(bool on) {
    enabled_ = on;
    clear();
}

LeafState LeafState::of(const btCollisionObject& body) {
    LeafState s;
    const auto* proxy = static_cast<const btDbvtProxy*>(body.getBroadphaseHandle());
    // Without a leaf the state stays at its defaults, and LeafChanged then checks only the other
    // side's volume.
    if (!proxy || !proxy->leaf) return s;
    s.leaf = proxy->leaf;
    // Part of the comparison because a leaf that changes sets is met at another point of the walk,
    // even with its volume unchanged.
    s.stage = proxy->stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0;  // the fixed set or the moving one
    s.min = proxy->leaf->volume.Mins();
    s.max = proxy->leaf->volume.Maxs();
    return s;
}

bool LeafState::operator==(const LeafState& other) const {
    return leaf == other.leaf && stage == other.stage && min == other.min && max == other.max;
}

void LeafChanged(VisitCache& cache, const LeafState& before, const LeafState& after) {
    if (before == after) return;
    if (before.leaf) cache.changed(before.min, before.max);
    if (after.leaf) cache.changed(after.min, after.max);
}

}  // namespace platform::detail
