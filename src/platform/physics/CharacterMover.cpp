#include "platform/physics/CharacterMover.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/Events.h"
#include "platform/physics/PairMemo.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SweepCandidates.h"
#include "platform/physics/VisitCache.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

ORBIT_REGISTER(CharacterMover)

void CharacterMover::declare(TypeBuilder<CharacterMover>& t) {
    t.field("radius", &CharacterMover::radius);
    t.field("height", &CharacterMover::height);
    t.field("skinWidth", &CharacterMover::skinWidth);
    t.field("stepOffset", &CharacterMover::stepOffset);
    t.field("slopeLimit", &CharacterMover::slopeLimit);
    t.field("gravity", &CharacterMover::gravity);
}

namespace {

// Moves shorter than this are no moves (and no sweeps).
constexpr float kMinMove = 1e-5f;
// Penetration below this is resting contact, not overlap to recover from.
constexpr float kPenetrationSlop = 1e-3f;
constexpr int kRecoverPasses = 4;
constexpr int kSlidePasses = 4;
// A surface counts as in the way only when the move goes into it at least this much (cosine); a
// sweep that starts touching a surface and moves along or away from it is not stopped by it.
constexpr float kFacing = 1e-3f;

Collider& ColliderOf(const btCollisionObject* body) {
    return *static_cast<Collider*>(body->getUserPointer());
}

// What a mover stops at: solid colliders in the world, not itself, not on its own object.
bool Blocks(const btBroadphaseProxy* proxy, const CharacterMover& self) {
    const Collider& c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return &c != &self && c.blocksMovers() && !c.isDestroyed() && &c.object() != &self.object();
}

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const CharacterMover& self_, const btVector3& from, const btVector3& to,
                 const btVector3& dir_, detail::PairMemo& memo)
        : ClosestConvexResultCallback(from, to),
          self(self_),
          dir(dir_),
          probe(memo, detail::PairMemo::Kind::Sweep, &self_, from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto& sweep = const_cast<ClosestSweep&>(*this);  // Bullet asks through a const hook
        if (recorder) recorder->met(proxy);
        if (!Blocks(proxy, self)) return false;
        // A remembered answer is replayed as Bullet would have reported it, and Bullet skips the pair.
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const detail::PairMemo::Answer* known = sweep.probe.ask(*other, m_closestHitFraction);
        if (!known) return true;
        if (known->reported) {
            btCollisionWorld::LocalConvexResult r(other, nullptr, known->normal, known->point,
                                                  known->fraction);
            sweep.addSingleResult(r, true);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        probe.heard(r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal, normalInWorldSpace);
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -kFacing) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const CharacterMover& self;
    btVector3 dir;
    detail::PairProbe probe;
    detail::VisitRecorder* recorder = nullptr;
};

// Contacts of the capsule where it stands, for pushing it out of what it overlaps.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(const CharacterMover& self_, const btCollisionObject* body_)
        : self(self_), body(body_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const float depth = -cp.getDistance();
        if (depth < kPenetrationSlop) return 0;
        // The normal points from B to A: out of the other shape when the capsule is A.
        const bool capsuleIsA = a->getCollisionObject() == body;
        Vec3 n = detail::FromBullet(cp.m_normalWorldOnB);
        if (!capsuleIsA) n = -n;
        const btCollisionObject* other = capsuleIsA ? b->getCollisionObject() : a->getCollisionObject();
        const btVector3& p = capsuleIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        if (count < kMaxContacts) contacts[count++] = {&ColliderOf(other), detail::FromBullet(p), n, depth};
        return 0;
    }
    struct Contact {
        Collider* collider;
        Vec3 point;
        Vec3 normal;
        float depth;
    };
    static constexpr int kMaxContacts = 16;
    Contact contacts[kMaxContacts];
    int count = 0;
    const CharacterMover& self;
    const btCollisionObject* body;
};

// Triggers the capsule is inside of.
struct TriggerOverlaps : btCollisionWorld::ContactResultCallback {
    TriggerOverlaps(const CharacterMover& self_, std::vector<Ref<Collider>>& out_) : self(self_), out(out_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider& c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return &c != &self && c.isInWorld() && !c.blocksMovers() && !c.isDestroyed();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        Collider* c = &ColliderOf(a->getCollisionObject());
        if (c == &self) c = &ColliderOf(b->getCollisionObject());
        const Ref<Collider> ref(c);
        if (std::find(out.begin(), out.end(), ref) == out.end()) out.push_back(ref);
        return 0;
    }
    const CharacterMover& self;
    std::vector<Ref<Collider>>& out;
};

}  // namespace

struct CharacterMover::SweepResult {
    bool hit = false;
    float travel = 0;  // how far the capsule may go: to a skin short of the hit (negative: back off)
    Vec3 point{0};
    Vec3 normal{0};
    Collider* collider = nullptr;
};

CharacterMover::CharacterMover() : candidates_(std::make_unique<detail::SweepCandidates>()) {
    center = {0, 1, 0};
    isMover_ = true;
    // The capsule's key reads the radius and the height, declared side by side.
    watchShapeFields(&radius,
                     reinterpret_cast<const char*>(&height + 1) - reinterpret_cast<const char*>(&radius));
}

CharacterMover::~CharacterMover() = default;

void CharacterMover::onEnable() {
    verticalSpeed_ = 0;
    velocity_ = Vec3(0);
    grounded_ = false;
    Collider::onEnable();
}

void CharacterMover::onDisable() {
    Collider::onDisable();
    velocity_ = Vec3(0);
    grounded_ = false;
}

Vec4 CharacterMover::shapeKey(Vec3 scale) const {
    return detail::CapsuleKey(radius, height, 1, scale);
}

std::unique_ptr<btCollisionShape> CharacterMover::makeShape(Vec4 key) const {
    return detail::MakeCapsule(key);
}

// --- moving ---------------------------------------------------------------------------------------

bool CharacterMover::simpleMove(Vec3 velocity) {
    if (!isInWorld() || isDestroyed()) return false;
    if (moving_) {
        Log::error("mover on " + object().path() + " was asked to move from inside its own move");
        return grounded_;
    }
    const float dt = Time::deltaTime();
    verticalSpeed_ -= gravity * dt;
    move({velocity.x * dt, verticalSpeed_ * dt, velocity.z * dt});
    return grounded_;
}

void CharacterMover::move(Vec3 motion) {
    moving_ = true;
    PhysicsWorld& world = PhysicsWorld::instance();
    world.syncTransforms();
    // Its own object may have been placed by hand since the last move.
    if (outOfDate()) world.resync(*this);
    touches_.clear();

    const Vec3 start = detail::FromBullet(body().getWorldTransform().getOrigin());
    const Vec3 base = depenetrate(start);
    const bool wasGrounded = grounded_;
    const Vec3 across{motion.x, 0, motion.z};
    const float fall = std::max(0.0f, -motion.y);
    // Every sweep of the move starts within this of the base: lifts, slides (each backing off at most
    // a skin) and the way down. A sweep found reaching further walks the tree itself.
    moveBase_ = base;
    moveReach_ = std::max(stepOffset, 0.0f) + math::Length(across) + fall +
                 std::max(skinWidth, 0.0f) * (2 * kSlidePasses + 4) + 0.1f;
    candidatesDue_ = true;
    candidates_->clear();

    SweepResult down;
    Vec3 c;
    // Steps: lifted by the step offset, the mover walks, then comes down by the lift and the fall
    // together. Landing on something too steep to stand on means there was no step, only a steep
    // face to ratchet up: the stride is taken again without the lift.
    const bool mayStep = wasGrounded && stepOffset > 0 && math::Length(across) > kMinMove;
    float lift = 0;
    c = stride(base, across, mayStep ? stepOffset : 0, fall, down, lift);
    if (lift > 0 && down.hit && !standsOn(down, c, base)) c = stride(base, across, 0, fall, down, lift);

    grounded_ = down.hit;
    if (grounded_) {
        verticalSpeed_ = 0;
        touch(*down.collider, down.point, down.normal, -math::kUp, lift + fall);
    }

    placeBody(c);
    const Vec3 delta = c - start;
    SceneObject& o = object();
    const bool inStep = world.posesInStep();
    if (delta != Vec3(0)) o.setPosition(o.position() + delta);
    syncedPose_ = o.poseVersion();
    // Nothing but this object has moved since the sync at the start of the move.
    if (inStep) world.keepInStep(*this);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3(0);

    deliverTouches();
    if (isInWorld() && !isDestroyed() && (world.triggerCount() > 0 || !inside_.empty())) updateTriggers();
    moving_ = false;
}

Vec3 CharacterMover::stride(Vec3 c, Vec3 across, float stepUp, float fall, SweepResult& down, float& lift) {
    lift = stepUp > 0 ? sweep(c, math::kUp, stepUp).travel : 0;
    c.y += lift;

    const float acrossLength = math::Length(across);
    if (acrossLength > kMinMove) {
        const float walkable = std::cos(slopeLimit * math::kDegToRad);
        const Vec3 intended = across / acrossLength;
        Vec3 remaining = across;
        for (int pass = 0; pass < kSlidePasses; ++pass) {
            const float length = math::Length(remaining);
            if (length <= kMinMove) break;
            const Vec3 dir = remaining / length;
            const SweepResult s = sweep(c, dir, length);
            c += dir * s.travel;
            if (!s.hit) break;
            touch(*s.collider, s.point, s.normal, dir, length);
            remaining = dir * (length - s.travel);
            // Too steep to walk up: it stands in the way like a wall, and the mover slides along it
            // without climbing.
            Vec3 n = s.normal;
            if (n.y < walkable) {
                n.y = 0;
                const float nl = math::Length(n);
                if (nl < 1e-4f) break;
                n /= nl;
            }
            remaining -= n * glm::dot(remaining, n);
            // Sliding back against the way it meant to go: wedged in a corner.
            if (glm::dot(remaining, intended) <= 0) break;
        }
    }

    // The downward sweep always looks a skin further than it moves, so that a mover resting on the
    // ground touches it on every move.
    down = sweep(c, -math::kUp, lift + fall);
    c.y -= down.travel;
    return c;
}

bool CharacterMover::standsOn(const SweepResult& down, Vec3 c, Vec3 start) const {
    // No higher than a step above where the feet were before the stride.
    const float feet = start.y - shapeKey_.y / 2;
    if (down.point.y - feet > stepOffset + kMinMove) return false;
    const float walkable = std::cos(slopeLimit * math::kDegToRad);
    if (down.normal.y >= walkable) return true;
    // A capsule resting on an edge has a contact normal as steep as its own curve there; what counts
    // is the face it rests on. A short ray straight down beside the contact, on the far side from the
    // capsule's axis, reads that face.
    Vec3 out{down.point.x - c.x, 0, down.point.z - c.z};
    const float outLength = math::Length(out);
    if (outLength < 1e-4f) return false;
    out /= outLength;
    const btCollisionObject& other = down.collider->body();
    const Vec3 probe = down.point + out * 0.01f;
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(detail::ToBullet(probe + Vec3(0, 0.05f, 0)));
    to.setOrigin(detail::ToBullet(probe - Vec3(0, 0.05f, 0)));
    btCollisionWorld::ClosestRayResultCallback face(from.getOrigin(), to.getOrigin());
    face.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&other),
                                    other.getCollisionShape(), other.getWorldTransform(), face);
    return face.hasHit() && face.m_hitNormalWorld.normalized().y() >= walkable;
}

Vec3 CharacterMover::depenetrate(Vec3 c) {
    PhysicsWorld& world = PhysicsWorld::instance();
    for (int pass = 0; pass < kRecoverPasses; ++pass) {
        // The contact test reads the body's pose and bounds from its shape: no broadphase update.
        body().getWorldTransform().setOrigin(detail::ToBullet(c));
        Overlaps overlaps(*this, &body());
        world.bulletWorld().contactTest(&body(), overlaps);
        ++world.stats_.contactTests;
        if (overlaps.count == 0) break;
        Vec3 push{0};
        for (int i = 0; i < overlaps.count; ++i) {
            const auto& k = overlaps.contacts[i];
            // Out to a skin of air, where the mover rests against things anyway.
            push += k.normal * (k.depth + skinWidth);
            touch(*k.collider, k.point, k.normal, -k.normal, 0);
        }
        c += push;
    }
    return c;
}

CharacterMover::SweepResult CharacterMover::sweep(Vec3 from, Vec3 dir, float length) {
    SweepResult r;
    r.travel = std::max(length, 0.0f);
    const float reach = r.travel + std::max(skinWidth, 0.0f);
    if (reach <= kMinMove) return r;
    PhysicsWorld& world = PhysicsWorld::instance();
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(detail::ToBullet(from));
    b.setOrigin(detail::ToBullet(from + dir * reach));
    ClosestSweep cb(*this, a.getOrigin(), b.getOrigin(), detail::ToBullet(dir), world.pairMemo());
    const auto* capsule = static_cast<const btConvexShape*>(&shape());
    detail::VisitCache& walks = world.visitCache();
    const auto query = detail::VisitCache::makeQuery(static_cast<uint32_t>(detail::PairMemo::Kind::Sweep),
                                                     shapeSerial_, a.getOrigin(), b.getOrigin());
    // One collider the walk met, tested as Bullet's own walk tests it.
    auto test = [&](btBroadphaseProxy* proxy) {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb.needsCollision(other->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(capsule, a, b, other, other->getCollisionShape(),
                                                other->getWorldTransform(), cb, 0);
    };
    if (const detail::VisitCache::Walk* walk = walks.find(query)) {
        // The colliders an identical earlier sweep met, in its order.
        ++walks.replayed;
        for (int i = 0; i < walk->count && cb.m_closestHitFraction != 0; ++i)
            test(walk->visits[i]);
    } else {
        detail::VisitRecorder recorder;
        if (walks.enabled()) cb.recorder = &recorder;
        if (candidatesDue_ && walks.enabled()) gatherCandidates();
        // The tree's walk, over the leaves gathered around the move when they cover this sweep.
        const bool walked = candidates_->walk(a.getOrigin(), b.getOrigin(), [&](btBroadphaseProxy* proxy) {
            if (cb.m_closestHitFraction == 0) return false;
            test(proxy);
            return true;
        });
        if (walked)
            ++world.stats_.sweepsNearby;
        else
            world.bulletWorld().convexSweepTest(capsule, a, b, cb);
        cb.recorder = nullptr;
        // Bullet stops testing once a hit is at distance 0, so such a walk is not known in full.
        if (walks.enabled() && !recorder.overflow && cb.m_closestHitFraction != 0) {
            btVector3 low, high;
            btTransform upright;
            upright.setIdentity();
            capsule->getAabb(upright, low, high);
            high.setMax(-low);
            walks.store(query, a.getOrigin(), b.getOrigin(), high, recorder.visits, recorder.count);
        }
    }
    cb.probe.finish();
    ++world.stats_.sweeps;
    if (!cb.hasHit()) return r;
    r.hit = true;
    r.point = detail::FromBullet(cb.m_hitPointWorld);
    r.normal = math::Normalized(detail::FromBullet(cb.m_hitNormalWorld));
    // Stop a skin short of the surface, measured along its normal; closer than that already (it
    // started touching), back off to the skin.
    const float facing = std::max(-glm::dot(dir, r.normal), 0.1f);
    const float skin = std::max(skinWidth, 0.0f);
    r.travel = std::clamp(cb.m_closestHitFraction * reach - skin / facing, -skin, r.travel);
    r.collider = &ColliderOf(cb.m_hitCollisionObject);
    return r;
}

void CharacterMover::placeBody(Vec3 c) {
    body().getWorldTransform().setOrigin(detail::ToBullet(c));
    PhysicsWorld::instance().updateBounds(*this);
    candidates_->clear();
}

void CharacterMover::gatherCandidates() {
    candidatesDue_ = false;
    const auto& capsule = static_cast<const btConvexShape&>(shape());
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(detail::ToBullet(moveBase_));
    // The swept shape's box exactly as Bullet's sweep works it out: every sweep of a mover is upright,
    // so it is the same for all of them.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(pose, pose, 1.0f, linear, angular);
    btTransform upright;
    upright.setIdentity();
    upright.setRotation(pose.getRotation());
    btVector3 castMin, castMax;
    capsule.calculateTemporalAabb(upright, btVector3(0, 0, 0), angular, 1.0f, castMin, castMax);
    const btVector3 reach(moveReach_, moveReach_, moveReach_);
    const btVector3 base = pose.getOrigin();
    candidates_->gather(PhysicsWorld::instance().broadphase(), base - reach + castMin, base + reach + castMax,
                        castMin, castMax);
}

// --- reporting ------------------------------------------------------------------------------------

void CharacterMover::touch(Collider& collider, Vec3 point, Vec3 normal, Vec3 direction, float length) {
    for (const Touch& t : touches_)
        if (t.collider == &collider) return;
    touches_.push_back({Ref<Collider>(&collider), point, normal, direction, length});
}

void CharacterMover::deliverTouches() {
    const Ref<CharacterMover> self(this);
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch t = touches_[i];
        Collider* c = t.collider.get();
        if (!c) continue;
        const ControllerHit hit{c, this, t.point, t.normal, t.direction, t.length};
        detail::SendToComponents(object(), [&](Component& receiver) {
            // A handler may switch the mover off: a switched-off mover reports nothing more.
            if (self && isInWorld()) receiver.onControllerHit(hit);
        });
        if (!self || !isInWorld()) return;
    }
}

void CharacterMover::updateTriggers() {
    PhysicsWorld& world = PhysicsWorld::instance();
    found_.clear();
    if (world.triggerCount() > 0) {
        TriggerOverlaps overlaps(*this, found_);
        world.bulletWorld().contactTest(&body(), overlaps);
        ++world.stats_.contactTests;
    }
    exits_.clear();
    enters_.clear();
    for (const Ref<Collider>& t : inside_)
        if (std::find(found_.begin(), found_.end(), t) == found_.end()) exits_.push_back(t);
    for (const Ref<Collider>& t : found_)
        if (std::find(inside_.begin(), inside_.end(), t) == inside_.end()) enters_.push_back(t);
    if (exits_.empty() && enters_.empty()) return;

    // The list is right before any handler runs, so that a handler switching things off sees it.
    for (const Ref<Collider>& t : exits_)
        inside_.erase(std::find(inside_.begin(), inside_.end(), t));
    const Ref<CharacterMover> self(this);
    for (const Ref<Collider>& t : exits_)
        if (Collider* trigger = t.get(); trigger && self) PhysicsWorld::triggerEvent(false, *trigger, *this);
    for (const Ref<Collider>& t : enters_) {
        if (!self || !isInWorld()) return;
        Collider* trigger = t.get();
        if (!trigger || !trigger->isInWorld()) continue;
        inside_.push_back(t);
        PhysicsWorld::triggerEvent(true, *trigger, *this);
    }
}

}  // namespace platform
