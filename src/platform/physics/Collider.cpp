#include "platform/physics/Collider.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"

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
    return center != syncedCenter_ || triggerFlag() != syncedTrigger_ || o.layer() != syncedLayer_ ||
           shapeKey(syncedScale_) != shapeKey_;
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
    syncedTrigger_ = triggerFlag();
    syncedLayer_ = o.layer();
}

}  // namespace platform
