#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Events.h"
#include "platform/physics/PairMemo.h"
#include "platform/physics/VisitCache.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FrameLoop.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Far enough for any cafe; keeps a ray's end point finite for an unbounded length.
constexpr float kMaxRayLength = 1e5f;
// A ray starting inside a shape meets it at distance 0 or not at all, depending on how deep; it
// starts on or in the shape when it meets it closer than this, and then it does not see that shape.
constexpr float kStartsInside = 1e-4f;
// Rebalance the broadphase tree once this share of colliders came or went since the last rebuild.
constexpr float kRebuildShare = 0.1f;

Collider& ColliderOf(const btCollisionObject* body) {
    return *static_cast<Collider*>(body->getUserPointer());
}

bool RaySees(const btBroadphaseProxy* proxy, LayerMask mask, const Collider* ignore) {
    const Collider& c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // The live layer, so that a layer change counts at once.
    return &c != ignore && !c.isDestroyed() && ((mask >> c.object().layer()) & 1u) != 0;
}

void PoseFloats(const btTransform& pose, float* out) {
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i)
            out[3 * row + i] = pose.getBasis()[row][i];
    for (int i = 0; i < 3; ++i)
        out[9 + i] = pose.getOrigin()[i];
}

// Lets a ray skip Bullet's test of a collider whose answer it remembers: the answer is replayed
// through addSingleResult just as Bullet would have reported it.
template <class Ray>
bool TestsPair(const Ray& ray, btBroadphaseProxy* proxy) {
    auto& self = const_cast<Ray&>(ray);  // Bullet asks through a const hook
    if (self.recorder) self.recorder->met(proxy);
    if (!RaySees(proxy, ray.mask, ray.ignore)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const detail::PairMemo::Answer* known = self.probe.ask(*other, self.m_closestHitFraction);
    if (!known) return true;
    if (known->reported) {
        btCollisionWorld::LocalRayResult r(other, nullptr, known->normal, known->fraction);
        self.addSingleResult(r, true);
    }
    return false;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, float length_, LayerMask mask_,
               const Collider* ignore_, detail::PairMemo& memo)
        : ClosestRayResultCallback(from, to),
          length(length_),
          mask(mask_),
          ignore(ignore_),
          probe(memo, detail::PairMemo::Kind::Ray, nullptr, from, to) {
        // The default convex ray test can miss a box top by a centimetre in single precision.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return TestsPair(*this, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        probe.heard(r.m_hitFraction, r.m_hitNormalLocal, btVector3(0, 0, 0), normalInWorldSpace);
        if (r.m_hitFraction * length < kStartsInside) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    float length;
    LayerMask mask;
    const Collider* ignore;
    detail::PairProbe probe;
    detail::VisitRecorder* recorder = nullptr;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(Vec3 origin_, Vec3 direction_, float length_, LayerMask mask_, const Collider* ignore_,
            std::vector<RaycastHit>& out_, detail::PairMemo& memo, const btVector3& from, const btVector3& to)
        : origin(origin_),
          direction(direction_),
          length(length_),
          mask(mask_),
          ignore(ignore_),
          out(out_),
          probe(memo, detail::PairMemo::Kind::Ray, nullptr, from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return TestsPair(*this, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        probe.heard(r.m_hitFraction, r.m_hitNormalLocal, btVector3(0, 0, 0), normalInWorldSpace);
        if (r.m_hitFraction * length < kStartsInside) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = &ColliderOf(r.m_collisionObject);
        hit.distance = r.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = math::Normalized(detail::FromBullet(n));
        out.push_back(hit);
        // Leaves the closest fraction alone, so that every hit along the ray is reported.
        return m_closestHitFraction;
    }
    Vec3 origin, direction;
    float length;
    LayerMask mask;
    const Collider* ignore;
    std::vector<RaycastHit>& out;
    detail::PairProbe probe;
    detail::VisitRecorder* recorder = nullptr;
};

// Bullet's ray test, or the walk of an identical earlier ray replayed: the same colliders in the
// same order, each tested just as Bullet's walk tests it.
template <class Ray>
void RayTest(btCollisionWorld& world, detail::VisitCache& cache, const btVector3& from, const btVector3& to,
             Ray& ray) {
    const auto query =
        detail::VisitCache::makeQuery(static_cast<uint32_t>(detail::PairMemo::Kind::Ray), 0, from, to);
    if (const detail::VisitCache::Walk* walk = cache.find(query)) {
        ++cache.replayed;
        btTransform fromPose, toPose;
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        for (int i = 0; i < walk->count && ray.m_closestHitFraction != 0; ++i) {
            auto* other = static_cast<btCollisionObject*>(walk->visits[i]->m_clientObject);
            if (ray.needsCollision(other->getBroadphaseHandle()))
                btCollisionWorld::rayTestSingle(fromPose, toPose, other, other->getCollisionShape(),
                                                other->getWorldTransform(), ray);
        }
        return;
    }
    detail::VisitRecorder recorder;
    if (cache.enabled()) ray.recorder = &recorder;
    world.rayTest(from, to, ray);
    ray.recorder = nullptr;
    // Bullet stops testing once a hit is at distance 0, so such a walk is not known in full.
    if (cache.enabled() && !recorder.overflow && ray.m_closestHitFraction != 0)
        cache.store(query, from, to, btVector3(0, 0, 0), recorder.visits, recorder.count);
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<Collider*> colliders;
    std::vector<CharacterMover*> movers;
    // Switched on since the last physics step: their shape fields may still be written after onEnable
    // (code that adds a collider and then sizes it), so queries check them in full.
    std::vector<Ref<Collider>> fresh;
    uint64_t syncedPoses = ~uint64_t(0);
    int triggers = 0;
    size_t changesSinceRebuild = 0;
    detail::PairMemo memo;
    detail::VisitCache visits;
    uint64_t members = 0;  // changes whenever a collider comes or goes
};

PhysicsWorld& PhysicsWorld::instance() {
    // Never destroyed: colliders may still switch off while the program's statics go away.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    FrameLoop::instance().addPhysicsHook([this](float) { stepSync(); });
}

PhysicsWorld::~PhysicsWorld() = default;

btCollisionWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

int PhysicsWorld::triggerCount() const {
    return impl_->triggers;
}

detail::PairMemo& PhysicsWorld::pairMemo() {
    return impl_->memo;
}

detail::VisitCache& PhysicsWorld::visitCache() {
    return impl_->visits;
}

void PhysicsWorld::setRemembersPairs(bool on) {
    impl_->memo.setEnabled(on);
    impl_->visits.setEnabled(on);
}

bool PhysicsWorld::posesInStep() const {
    return impl_->syncedPoses == SceneObject::anyPoseVersion();
}

void PhysicsWorld::keepInStep(CharacterMover& m) {
    Impl& w = *impl_;
    // Which colliders lie under the mover's object changes only with parents and membership.
    const uint64_t parents = SceneObject::anyParentVersion();
    if (m.belowParents_ != parents || m.belowMembers_ != w.members) {
        m.belowParents_ = parents;
        m.belowMembers_ = w.members;
        m.othersBelow_ = std::any_of(w.colliders.begin(), w.colliders.end(), [&](const Collider* c) {
            return c != &m && c->object().isChildOf(m.object());
        });
    }
    if (!m.othersBelow_) w.syncedPoses = SceneObject::anyPoseVersion();
}

const btDbvtBroadphase& PhysicsWorld::broadphase() const {
    return impl_->broadphase;
}

void PhysicsWorld::updateBounds(Collider& c) {
    btCollisionObject& body = *c.body_;
    // The same shape where it was at the last update: Bullet would write the same bounds again.
    float pose[12];
    PoseFloats(body.getWorldTransform(), pose);
    if (c.boundsShape_ == c.shapeSerial_ && std::memcmp(pose, c.boundsPose_, sizeof pose) == 0) return;
    const detail::LeafState before = detail::LeafState::of(body);
    impl_->world.updateSingleAabb(&body);
    detail::LeafChanged(impl_->visits, before, detail::LeafState::of(body));
    c.boundsShape_ = c.shapeSerial_;
    std::memcpy(c.boundsPose_, pose, sizeof pose);
}

const PhysicsWorld::Stats& PhysicsWorld::stats() const {
    stats_.pairsRemembered = impl_->memo.answered;
    stats_.pairsComputed = impl_->memo.computed;
    stats_.walksRemembered = impl_->visits.replayed;
    return stats_;
}

// --- membership -----------------------------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
    if (c.inWorld_) return;
    Impl& w = *impl_;
    if (!c.body_) {
        c.body_ = std::make_unique<btCollisionObject>();
        c.body_->setUserPointer(&c);
        c.body_->setCollisionFlags(c.isMover() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                               : btCollisionObject::CF_STATIC_OBJECT);
    }
    c.sync();
    ++stats_.syncs;
    // Bullet's own filter carries the layer too, for raw queries against this world.
    w.world.addCollisionObject(c.body_.get(), static_cast<int>(layerBit(c.syncedLayer_)),
                               btBroadphaseProxy::AllFilter);
    detail::LeafChanged(w.visits, {}, detail::LeafState::of(*c.body_));
    c.boundsShape_ = 0;  // a new proxy's bounds lack the contact margin the first update adds
    c.inWorld_ = true;
    c.slot_ = static_cast<int>(w.colliders.size());
    w.colliders.push_back(&c);
    if (CharacterMover* m = c.asMover()) w.movers.push_back(m);
    if (c.syncedTrigger_) ++w.triggers;
    w.fresh.emplace_back(&c);
    ++w.changesSinceRebuild;
    ++w.members;
}

void PhysicsWorld::remove(Collider& c, bool quietly) {
    if (!c.inWorld_) return;
    Impl& w = *impl_;
    detail::LeafChanged(w.visits, detail::LeafState::of(*c.body_), {});
    w.world.removeCollisionObject(c.body_.get());
    c.inWorld_ = false;
    Collider* last = w.colliders.back();
    w.colliders[c.slot_] = last;
    last->slot_ = c.slot_;
    w.colliders.pop_back();
    c.slot_ = -1;
    ++w.changesSinceRebuild;
    ++w.members;

    if (c.syncedTrigger_) {
        --w.triggers;
        for (size_t i = 0; i < w.movers.size(); ++i) {
            CharacterMover& m = *w.movers[i];
            auto it = std::find(m.inside_.begin(), m.inside_.end(), Ref<Collider>(&c));
            if (it == m.inside_.end()) continue;
            m.inside_.erase(it);
            if (!quietly) triggerEvent(false, c, m);
        }
    }
    if (CharacterMover* m = c.asMover()) {
        w.movers.erase(std::find(w.movers.begin(), w.movers.end(), m));
        std::vector<Ref<Collider>> left;
        left.swap(m->inside_);
        if (!quietly)
            for (Ref<Collider>& t : left)
                if (Collider* trigger = t.get()) triggerEvent(false, *trigger, *m);
    }
}

// --- keeping up with the scene --------------------------------------------------------------------

void PhysicsWorld::resync(Collider& c) {
    Impl& w = *impl_;
    const bool wasTrigger = c.syncedTrigger_;
    c.sync();
    ++stats_.syncs;
    if (wasTrigger != c.syncedTrigger_) w.triggers += c.syncedTrigger_ ? 1 : -1;
    c.body_->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(layerBit(c.syncedLayer_));
    updateBounds(c);
}

void PhysicsWorld::syncPending() {
    for (Ref<Collider>& r : impl_->fresh)
        if (Collider* c = r.get(); c && c->inWorld_ && c->outOfDate()) resync(*c);
}

void PhysicsWorld::syncTransforms() {
    Impl& w = *impl_;
    if (!w.fresh.empty()) syncPending();
    const uint64_t poses = SceneObject::anyPoseVersion();
    if (poses == w.syncedPoses) return;
    w.syncedPoses = poses;
    for (Collider* c : w.colliders)
        if (c->object().poseVersion() != c->syncedPose_) resync(*c);
}

void PhysicsWorld::stepSync() {
    Impl& w = *impl_;
    w.fresh.clear();
    for (Collider* c : w.colliders)
        if (c->outOfDate()) resync(*c);
    w.syncedPoses = SceneObject::anyPoseVersion();
    if (w.changesSinceRebuild > kRebuildShare * static_cast<float>(w.colliders.size())) {
        // Colliders inserted one at a time leave a lopsided tree; a pooled cup coming back does not.
        w.broadphase.optimize();
        w.visits.clear();
        w.changesSinceRebuild = 0;
    }
}

// --- ray casts ------------------------------------------------------------------------------------

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                           const Collider* ignore) {
    ++stats_.rays;
    const float dirLength = math::Length(direction);
    if (!(dirLength > 0) || !(maxDistance > 0) || mask == 0) return false;
    syncTransforms();
    const Vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = detail::ToBullet(origin);
    const btVector3 to = detail::ToBullet(origin + dir * length);
    ClosestRay cb(from, to, length, mask, ignore, impl_->memo);
    RayTest(impl_->world, impl_->visits, from, to, cb);
    cb.probe.finish();
    if (!cb.hasHit()) return false;
    hit.collider = &ColliderOf(cb.m_collisionObject);
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = math::Normalized(detail::FromBullet(cb.m_hitNormalWorld));
    return true;
}

size_t PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                                LayerMask mask, const Collider* ignore) {
    ++stats_.rays;
    hits.clear();
    const float dirLength = math::Length(direction);
    if (!(dirLength > 0) || !(maxDistance > 0) || mask == 0) return 0;
    syncTransforms();
    const Vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = detail::ToBullet(origin);
    const btVector3 to = detail::ToBullet(origin + dir * length);
    AllRays cb(origin, dir, length, mask, ignore, hits, impl_->memo, from, to);
    RayTest(impl_->world, impl_->visits, from, to, cb);
    cb.probe.finish();
    // Ties (two faces at one distance) fall back on creation order, so results never depend on the
    // broadphase's layout.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->handle().index < b.collider->handle().index;
    });
    return hits.size();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, const Collider* ignore) {
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, maxDistance, hits, mask, ignore);
    return hits;
}

// --- trigger events -------------------------------------------------------------------------------

void PhysicsWorld::triggerEvent(bool enter, Collider& trigger, CharacterMover& mover) {
    // Either side may be switched off or destroyed by a handler: re-read both before each step.
    const Ref<Collider> triggerRef(&trigger);
    const Ref<CharacterMover> moverRef(&mover);
    detail::SendToComponents(trigger.object(), [&](Component& c) {
        if (CharacterMover* m = moverRef.get()) enter ? c.onTriggerEnter(*m) : c.onTriggerExit(*m);
    });
    if (!moverRef || !triggerRef) return;
    detail::SendToComponents(mover.object(), [&](Component& c) {
        if (Collider* t = triggerRef.get()) enter ? c.onTriggerEnter(*t) : c.onTriggerExit(*t);
    });
    if (Collider* t = triggerRef.get(); t && !t->isDestroyed()) (enter ? t->onEnter : t->onExit).invoke();
}

}  // namespace platform
