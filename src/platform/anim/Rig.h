#pragma once

// The parts of a character built from primitives, found by name under the object that carries its
// animator, and posed from their rest pose every animation pass.
//
//   <animator's object>
//     Body                   torso: bobs, leans; the rest of the upper body usually hangs under it
//       Head
//       ArmL, ArmR           shoulder pivots; the arm hangs down the pivot's local -y
//         ForearmL, ForearmR elbow pivots (optional), hanging down their local -y
//           HandL, HandR     markers at the hands (optional): the ends of the arm chains
//     LegL, LegR             hip pivots, hanging down their local -y
//       ShinL, ShinR         knee pivots (optional)
//         FootL, FootR       markers at the feet (optional)
//
// Any nesting works: a part is the first object of its name, depth first, under the animator's
// object, not looking inside children that carry an animator of their own. Missing parts are simply
// not posed. Limbs turn about their pivot: rotating a hanging arm by
// -x swings it forward. Interface objects have no parts; their states pose the object itself (scale
// and rotation).

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

#include <array>
#include <optional>

namespace platform {

class SceneObject;

enum class RigPart {
    Body,
    Head,
    ArmL,
    ArmR,
    ForearmL,
    ForearmR,
    HandL,
    HandR,
    LegL,
    LegR,
    ShinL,
    ShinR,
    FootL,
    FootR,
    Count
};
inline constexpr size_t kRigPartCount = static_cast<size_t>(RigPart::Count);
const char* rigPartName(RigPart part);

// The limbs a hand or foot goal pulls.
enum class AvatarLimb { RightHand, LeftHand, RightFoot, LeftFoot, Count };
inline constexpr size_t kLimbCount = static_cast<size_t>(AvatarLimb::Count);

// Offsets from the rest pose for one pass. A part that is not set stays at rest.
struct Pose {
    struct Part {
        bool set = false;
        Vec3 euler{0};   // degrees, turned after the rest rotation (about the part's own axes)
        Vec3 offset{0};  // added to the rest position, in the parent's space
    };
    std::array<Part, kRigPartCount> parts{};
    bool rootSet = false;
    Vec3 rootScale{1};  // times the rest scale
    Vec3 rootEuler{0};

    void clear();
    void turn(RigPart part, Vec3 euler);
    void move(RigPart part, Vec3 offset);
    void scaleRoot(Vec3 factor);
    void turnRoot(Vec3 euler);
    // Takes every part the other pose sets (a later layer over an earlier one).
    void overlay(const Pose& other);
};

struct IkGoal {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float weight = 0;
};

class Rig {
public:
    // Finds the parts and remembers their rest pose.
    void bind(SceneObject& root);
    bool bound() const { return bound_; }
    SceneObject* part(RigPart part) const;
    bool hasParts() const { return partCount_ > 0; }

    // Everything back to rest, then the pose's offsets.
    void apply(const Pose& pose);
    // Pulls a limb's end to the goal: two bones when the limb has a forearm or shin, else the one bone
    // is aimed. `singleBoneLength` is how far the end lies down a one-bone limb without an end marker.
    void reach(AvatarLimb limb, const IkGoal& goal, float singleBoneLength);

private:
    struct Rest {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };
    ObjectRef root_;
    std::array<ObjectRef, kRigPartCount> parts_{};
    std::array<Rest, kRigPartCount> rest_{};
    // The local rotation last made of a part's turn: many parts hold the same turn frame after frame
    // (a sitting customer's legs, a carrying arm), and the same turn makes the same rotation.
    struct Turned {
        Vec3 euler{0};
        Quat rotation{1, 0, 0, 0};
        bool known = false;
    };
    std::array<Turned, kRigPartCount> turned_{};
    Vec3 rootRestScale_{1};
    Quat rootRestRotation_{1, 0, 0, 0};
    bool rootPosed_ = false;
    bool bound_ = false;
    int partCount_ = 0;
};

}  // namespace platform
