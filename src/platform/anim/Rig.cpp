#include "platform/anim/Rig.h"

#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace platform {

namespace {

const char* const kPartNames[] = {"Body",  "Head", "ArmL", "ArmR",  "ForearmL", "ForearmR", "HandL",
                                  "HandR", "LegL", "LegR", "ShinL", "ShinR",    "FootL",    "FootR"};
static_assert(std::size(kPartNames) == kRigPartCount);

// A child with an animator of its own (a carried pet, a rider) is its own rig, not part of this one.
SceneObject* FindByName(SceneObject& under, const char* name) {
    for (SceneObject* child : under.children()) {
        if (child->getComponent<Animator>()) continue;
        if (child->name() == name) return child;
        if (SceneObject* deeper = FindByName(*child, name)) return deeper;
    }
    return nullptr;
}

struct Chain {
    RigPart upper, lower, end;
};
Chain ChainOf(AvatarLimb limb) {
    switch (limb) {
        case AvatarLimb::RightHand:
            return {RigPart::ArmR, RigPart::ForearmR, RigPart::HandR};
        case AvatarLimb::LeftHand:
            return {RigPart::ArmL, RigPart::ForearmL, RigPart::HandL};
        case AvatarLimb::RightFoot:
            return {RigPart::LegR, RigPart::ShinR, RigPart::FootR};
        default:
            return {RigPart::LegL, RigPart::ShinL, RigPart::FootL};
    }
}

// The rotation that turns direction `from` onto `to` (neither needs to be unit length).
Quat FromTo(Vec3 from, Vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return math::kIdentity;
    return glm::rotation(from / lf, to / lt);
}

}  // namespace

const char* rigPartName(RigPart part) {
    return kPartNames[static_cast<size_t>(part)];
}

// --- poses ----------------------------------------------------------------------------------------

void Pose::clear() {
    // Field by field: assigning a whole fresh pose goes through a temporary, twice the memory traffic,
    // every layer of every animator every frame.
    for (Part& p : parts) {
        p.set = false;
        p.euler = Vec3{0};
        p.offset = Vec3{0};
    }
    rootSet = false;
    rootScale = Vec3{1};
    rootEuler = Vec3{0};
}

void Pose::turn(RigPart part, Vec3 euler) {
    Part& p = parts[static_cast<size_t>(part)];
    p.set = true;
    p.euler += euler;
}

void Pose::move(RigPart part, Vec3 offset) {
    Part& p = parts[static_cast<size_t>(part)];
    p.set = true;
    p.offset += offset;
}

void Pose::scaleRoot(Vec3 factor) {
    rootSet = true;
    rootScale *= factor;
}

void Pose::turnRoot(Vec3 euler) {
    rootSet = true;
    rootEuler += euler;
}

void Pose::overlay(const Pose& other) {
    for (size_t i = 0; i < kRigPartCount; ++i)
        if (other.parts[i].set) parts[i] = other.parts[i];
    if (other.rootSet) {
        rootSet = true;
        rootScale = other.rootScale;
        rootEuler = other.rootEuler;
    }
}

// --- the rig --------------------------------------------------------------------------------------

void Rig::bind(SceneObject& root) {
    root_ = root.ref();
    rootRestScale_ = root.localScale();
    rootRestRotation_ = root.localRotation();
    partCount_ = 0;
    for (size_t i = 0; i < kRigPartCount; ++i) {
        SceneObject* p = FindByName(root, kPartNames[i]);
        parts_[i] = p ? p->ref() : ObjectRef();
        turned_[i] = {};
        if (p) {
            rest_[i] = {p->localPosition(), p->localRotation()};
            ++partCount_;
        }
    }
    bound_ = true;
}

SceneObject* Rig::part(RigPart part) const {
    return parts_[static_cast<size_t>(part)].get();
}

void Rig::apply(const Pose& pose) {
    // An interface object's rig has no parts to visit.
    for (size_t i = 0; i < (partCount_ > 0 ? kRigPartCount : 0); ++i) {
        SceneObject* p = parts_[i].get();
        if (!p) continue;
        const Pose::Part& offset = pose.parts[i];
        if (offset.set) {
            Turned& t = turned_[i];
            if (!t.known || !math::SameBits(t.euler, offset.euler)) {
                t = {offset.euler, math::Normalized(rest_[i].rotation * math::Euler(offset.euler)), true};
            }
            p->setLocalPoseNormalized(rest_[i].position + offset.offset, t.rotation);
        } else if (p->localPosition() != rest_[i].position || p->localRotation() != rest_[i].rotation)
            p->setLocalPose(rest_[i].position, rest_[i].rotation);  // a part at rest already stays as it is
    }
    // The object itself is left alone unless a pose moves it, so that game code may place it; once a
    // pose has moved it, it goes back to rest when no pose does.
    SceneObject* root = root_.get();
    if (!root) return;
    if (pose.rootSet) {
        root->setLocalScale(rootRestScale_ * pose.rootScale);
        root->setLocalRotation(rootRestRotation_ * math::Euler(pose.rootEuler));
        rootPosed_ = true;
    } else if (rootPosed_) {
        root->setLocalScale(rootRestScale_);
        root->setLocalRotation(rootRestRotation_);
        rootPosed_ = false;
    }
}

void Rig::reach(AvatarLimb limb, const IkGoal& goal, float singleBoneLength) {
    const float weight = math::Clamp01(goal.weight);
    const Chain chain = ChainOf(limb);
    SceneObject* upper = part(chain.upper);
    SceneObject* root = root_.get();
    if (!upper || !root || weight <= 0) return;
    SceneObject* lower = part(chain.lower);
    SceneObject* end = part(chain.end);

    const Vec3 s = upper->position();
    if (!lower) {
        // One bone: aim it.
        const Vec3 tip = end ? end->position() : s - upper->up() * singleBoneLength;
        const Vec3 target = math::LerpUnclamped(tip, goal.position, weight);
        upper->setRotation(FromTo(tip - s, target - s) * upper->rotation());
    } else {
        const Vec3 e = lower->position();
        const float a = glm::length(e - s);
        // Without an end marker the lower bone is taken to be as long as the upper one.
        const Vec3 h = end ? end->position() : e - lower->up() * a;
        const float b = glm::length(h - e);
        const Vec3 target = math::LerpUnclamped(h, goal.position, weight);
        const Vec3 toTarget = target - s;
        const float distance = glm::length(toTarget);
        if (a < 1e-5f || b < 1e-5f || distance < 1e-5f) return;
        const Vec3 dir = toTarget / distance;
        // Out of reach: stretch toward it; too close: fold as far as the bones allow.
        const float c = math::Clamp(distance, std::fabs(a - b) + 1e-4f, a + b - 1e-4f);

        // Bend in the plane the limb bends in now; a straight limb bends the way elbows and knees do.
        Vec3 hint = (e - s) - dir * glm::dot(e - s, dir);
        if (glm::length(hint) < 1e-4f * a) {
            const bool arm = limb == AvatarLimb::RightHand || limb == AvatarLimb::LeftHand;
            hint = arm ? -root->forward() - root->up() : root->forward();
            hint -= dir * glm::dot(hint, dir);
            if (glm::length(hint) < 1e-4f) hint = glm::cross(dir, root->right());
        }
        hint = glm::normalize(hint);

        const float cosA = math::Clamp((a * a + c * c - b * b) / (2 * a * c), -1, 1);
        const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        const Vec3 elbow = s + a * (cosA * dir + sinA * hint);
        upper->setRotation(FromTo(e - s, elbow - s) * upper->rotation());

        const Vec3 e2 = lower->position();
        const Vec3 h2 = end ? end->position() : e2 - lower->up() * a;
        lower->setRotation(FromTo(h2 - e2, s + dir * c - e2) * lower->rotation());
    }
    if (end) end->setRotation(math::Slerp(end->rotation(), goal.rotation, weight));
}

}  // namespace platform
