#pragma once

// An upright capsule moved by code, once a frame, that slides along solid colliders, climbs steps and
// falls under gravity. Every collider it touches during a move, the ground under it included, is
// reported to the components of its object as onControllerHit before the move returns, once per
// collider per move; standing still on a pad reports that pad every frame, since gravity presses the
// mover onto it. Triggers, and colliders on the mover's own object, do not block it; it goes in and
// out of triggers (see Collider.h). Other movers block it like any solid collider.
//
// The mover reads its object's transform at the start of every move, so writing the object's
// position directly (a teleport) moves it. Switched off it neither moves nor reports. The capsule
// keeps skinWidth of air between itself and what it rests on or leans against.

#include "platform/physics/Collider.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace platform {

struct ControllerHit;
namespace detail {
class SweepCandidates;
}

class CharacterMover : public Collider {
    ORBIT_COMPONENT(CharacterMover, Collider)
public:
    static void declare(TypeBuilder<CharacterMover>& t);
    CharacterMover();
    ~CharacterMover() override;

    // --- moving
    // Moves by velocity × frame delta with its vertical part dropped, plus the fall built up by
    // gravity while airborne (reset on the ground). Returns isGrounded().
    bool simpleMove(Vec3 velocity);
    // Whether the last move ended standing on a solid collider.
    bool isGrounded() const { return grounded_; }
    // What the last move actually did, per second (after sliding, stepping and falling).
    Vec3 velocity() const { return velocity_; }
    // The fall speed built up by gravity: negative while falling, 0 on the ground.
    float verticalSpeed() const { return verticalSpeed_; }

    // --- fields (the centre, from Collider, defaults to (0, 1, 0): the object's origin at the feet)
    float radius = 0.5f;
    float height = 2;         // the whole capsule, hemispheres included
    float skinWidth = 0.02f;  // air kept between the capsule and what it touches
    float stepOffset = 0.3f;  // highest step climbed without a ramp
    float slopeLimit = 45;    // degrees; steeper surfaces act as walls
    float gravity = 9.81f;    // units per second², pulling down

protected:
    void onEnable() override;
    void onDisable() override;
    Vec4 shapeKey(Vec3 scale) const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec4 key) const override;
    bool followsRotation() const override { return false; }

private:
    friend class PhysicsWorld;
    struct Touch {
        Ref<Collider> collider;
        Vec3 point;
        Vec3 normal;
        Vec3 direction;
        float length;
    };
    struct SweepResult;

    void move(Vec3 motion);
    Vec3 depenetrate(Vec3 center);
    // Lift (by at most stepUp), walk across sliding along walls, come down by the lift and the fall.
    Vec3 stride(Vec3 center, Vec3 across, float stepUp, float fall, SweepResult& down, float& lift);
    // Whether the surface the downward sweep met, after a stride from `from`, is a step to stand on:
    // flat enough, and no higher than the step offset above the feet.
    bool standsOn(const SweepResult& down, Vec3 center, Vec3 from) const;
    SweepResult sweep(Vec3 from, Vec3 direction, float length);
    void touch(Collider& collider, Vec3 point, Vec3 normal, Vec3 direction, float length);
    void deliverTouches();
    void updateTriggers();
    void placeBody(Vec3 center);
    // The leaves around this move, gathered at its first sweep that needs the tree.
    void gatherCandidates();

    std::vector<Touch> touches_;
    std::vector<Ref<Collider>> inside_;  // triggers the capsule is in
    std::vector<Ref<Collider>> found_;   // scratch for the trigger check
    std::vector<Ref<Collider>> exits_;
    std::vector<Ref<Collider>> enters_;
    // Whether other colliders lie under this object, as of these parent and membership versions.
    uint64_t belowParents_ = ~uint64_t(0);
    uint64_t belowMembers_ = ~uint64_t(0);
    bool othersBelow_ = true;
    std::unique_ptr<detail::SweepCandidates> candidates_;
    Vec3 moveBase_{0};            // where this move's sweeps start from
    float moveReach_ = 0;         // how far from there its sweeps can reach
    bool candidatesDue_ = false;  // the leaves around this move are not gathered yet
    float verticalSpeed_ = 0;
    Vec3 velocity_{0};
    bool grounded_ = false;
    bool moving_ = false;
};

}  // namespace platform
