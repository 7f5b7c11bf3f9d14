#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"

#include <cstring>
#include <stdexcept>

namespace platform {

ORBIT_REGISTER(Collider)

void Collider::declare(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("onEnter", &Collider::onEnter);
    t.field("onExit", &Collider::onExit);
}

SceneObject& ControllerHit::object() const {
    return collider->object();
}

Collider::Collider() = default;

void Collider::watchShapeFields(const void* first, size_t bytes) {
    const auto at = static_cast<const unsigned char*>(first) - reinterpret_cast<const unsigned char*>(this);
    if (at <= 0 || at > 0xffff || bytes > kMaxWatched)
        throw std::logic_error("watched shape fields must be a few bytes of the collider itself");
    watchedAt_ = static_cast<uint16_t>(at);
    watchedBytes_ = static_cast<uint16_t>(bytes);
}

CharacterMover* Collider::asMover() {
    return isMover_ ? static_cast<CharacterMover*>(this) : nullptr;
}

Collider::~Collider() {
    // Normally gone already (onDisable runs before a component is freed); never leave a dangling body.
    if (inWorld_) PhysicsWorld::instance().remove(*this, true);
}

void Collider::onEnable() {
    PhysicsWorld::instance().add(*this);
}

void Collider::onDisable() {
    PhysicsWorld::instance().remove(*this);
}

void Collider::refresh() {
    if (inWorld_) PhysicsWorld::instance().resync(*this);
}

bool Collider::outOfDate() const {
    const SceneObject& o = object();
    if (o.poseVersion() != syncedPose_) return true;
    // The pose, scale included, is the one synced: only the fields can have changed the shape.
    if (center != syncedCenter_ || triggerFlag() != syncedTrigger_ || o.layer() != syncedLayer_) return true;
    // Fields as they were at the sync give the key worked out then (a bit change that leaves the key
    // alone only costs a needless sync).
    if (watchedBytes_ > 0)
        return std::memcmp(reinterpret_cast<const unsigned char*>(this) + watchedAt_, syncedFields_,
                           watchedBytes_) != 0;
    return shapeKey(syncedScale_) != shapeKey_;
}

void Collider::sync() {
    const SceneObject& o = object();
    syncedScale_ = glm::abs(o.lossyScale());
    const Vec4 key = shapeKey(syncedScale_);
    if (!shape_ || key != shapeKey_) {
        static uint64_t serials = 0;
        shape_ = makeShape(key);
        shapeKey_ = key;
        shapeSerial_ = ++serials;
        body_->setCollisionShape(shape_.get());
    }
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(detail::ToBullet(o.transformPoint(center)));
    if (followsRotation()) pose.setRotation(detail::ToBullet(o.rotation()));
    body_->setWorldTransform(pose);
    syncedPose_ = o.poseVersion();
    syncedCenter_ = center;
    std::memcpy(syncedFields_, reinterpret_cast<const unsigned char*>(this) + watchedAt_, watchedBytes_);
    syncedTrigger_ = triggerFlag();
    syncedLayer_ = o.layer();
}

}  // namespace platform
