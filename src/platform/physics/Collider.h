#pragma once

// The base of every collision shape on a scene object (box, sphere, capsule, character mover).
//
// A collider is in the physics world while it is enabled and its object is active in the running
// scene; switched off or inactive it is invisible to rays and movers. It follows its object's world
// pose (scale applies to the shape) and its object's layer, which ray masks test.
//
// A trigger blocks no mover but is still seen by rays. When a character mover comes in or goes out,
// the trigger's own object hears onTriggerEnter / onTriggerExit with the mover, the mover's object
// hears the same with the trigger, and the trigger's onEnter / onExit lists run. Switching either side
// off while the mover is inside counts as going out. Components hear these events only while their
// object is active (disabled components too); the lists run whatever their targets' state, except
// those of a trigger being destroyed.

#include "platform/math/Math.h"
#include "platform/reflect/CallbackList.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace platform {

class CharacterMover;
class PhysicsWorld;
namespace detail {
class PairMemo;
}

class Collider : public Component {
    ORBIT_COMPONENT(Collider, Component)
public:
    static void declare(TypeBuilder<Collider>& t);
    Collider();
    ~Collider() override;

    // --- state
    // Active, enabled and so part of every query.
    bool isInWorld() const { return inWorld_; }
    // The mover this collider is, if it is one.
    CharacterMover* asMover();
    bool isMover() const { return isMover_; }
    // Solid and in the world: what movers stop at (triggers and switched-off colliders are not).
    bool blocksMovers() const { return inWorld_ && !syncedTrigger_; }
    // Re-reads the pose and the fields now. Pose and layer changes are picked up by themselves; the
    // shape fields (size, radius, centre...) and the trigger flag written at run time otherwise take
    // effect at the next physics step (or at once when written in the frame the collider came on).
    void refresh();

    // --- fields
    Vec3 center{0};  // the shape's centre in the object's local space
    bool isTrigger = false;
    CallbackList onEnter;  // a mover came in (triggers only)
    CallbackList onExit;   // a mover went out or was switched off inside (triggers only)

protected:
    void onEnable() override;
    void onDisable() override;

    // The shape's world dimensions for the object's absolute world scale, packed so that a change in
    // any of them can be seen; makeShape builds the shape from exactly these numbers.
    virtual Vec4 shapeKey(Vec3 scale) const = 0;
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec4 key) const = 0;
    // Movers stay upright whatever their object's rotation.
    virtual bool followsRotation() const { return true; }

    // The fields shapeKey reads, `bytes` of them from `first` on (a member of this collider): the per-step
    // check compares them as they are instead of working the key out again.
    void watchShapeFields(const void* first, size_t bytes);

    btCollisionObject& body() const { return *body_; }
    btCollisionShape& shape() const { return *shape_; }

private:
    friend class PhysicsWorld;

    friend class CharacterMover;
    friend class detail::PairMemo;

    // Whether the world copy differs from the object: pose, centre, shape, trigger flag or layer.
    bool outOfDate() const;
    void sync();
    // A mover is never a trigger, whatever its flag says.
    bool triggerFlag() const { return isTrigger && !isMover_; }

    std::unique_ptr<btCollisionObject> body_;
    std::unique_ptr<btCollisionShape> shape_;
    Vec4 shapeKey_{-1};
    uint64_t shapeSerial_ = 0;  // new for every shape built, never reused
    // The shape and pose the broadphase bounds were last worked out for (shape 0: not yet).
    uint64_t boundsShape_ = 0;
    float boundsPose_[12] = {};  // basis rows, then origin
    static constexpr size_t kMaxWatched = 16;
    uint16_t watchedAt_ = 0;  // offset from this collider; 0 bytes: none watched
    uint16_t watchedBytes_ = 0;
    unsigned char syncedFields_[kMaxWatched] = {};
    Vec3 syncedCenter_{0};
    Vec3 syncedScale_{1};  // the absolute world scale the shape was built for
    uint64_t syncedPose_ = ~uint64_t(0);
    int syncedLayer_ = -1;
    bool syncedTrigger_ = false;
    bool inWorld_ = false;
    bool isMover_ = false;
    int slot_ = -1;  // index in the world's list
};

}  // namespace platform
