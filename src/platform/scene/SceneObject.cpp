/*
 * Keeps the object tree, the poses and the component lookups of scene objects. Local pose fields
 * are the source; world matrix, rotation and scale are caches that a change marks dirty down the
 * tree and a read rebuilds from the nearest clean ancestor. Pose setters therefore end in
 * invalidatePose(), and world getters begin with updateWorld(). Changes of parent or active state
 * are handed to the World, which refreshes activity. Component lookups compare type records along
 * their base chain instead of using dynamic_cast.
 */
#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace platform {

SceneObject::~SceneObject() = default;

bool SceneObject::isLive() const {
    return scene_ != nullptr && scene_->isLive();
}

void SceneObject::setLayer(int layer) {
    // Keeps the layer within the bits of a 32-bit mask: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::instance().refreshActivity(*this);
}

// Gives the list that really holds this object, so callers can edit it in place. An object with
// neither parent nor scene gets a shared empty list, cleared on each such call so that nothing
// written to it carries over.
std::vector<SceneObject*>& SceneObject::siblings() {
    static std::vector<SceneObject*> none;
    if (parent_) return parent_->children_;
    if (scene_) return scene_->roots_;
    none.clear();
    return none;
}

// The walk starts at the object itself, so an object counts as its own child; setParent relies on
// this to refuse making an object its own parent.
bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (SceneObject* c : children_)
        c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        Log::error("cannot put " + name_ + " under its own descendant " + parent->name_);
        return;
    }
    // The world pose is read while the old parent is still linked; after the switch, a dirty pose
    // would be rebuilt against the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    // siblings() picks its list by parent_, so the object must leave the old list before parent_
    // changes.
    auto& oldSiblings = siblings();
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    ++anyParentVersion_;
    if (parent) {
        // The whole subtree moves to the parent's scene. With a null parent the scene stays, and
        // the object joins its roots if it has one.
        if (parent->scene_ != scene_) setSceneRecursive(parent->scene_);
        parent->children_.push_back(this);
    } else if (scene_) {
        scene_->roots_.push_back(this);
    }

    if (keepWorldPose) {
        // Assign through the local fields directly: the setters would invalidate repeatedly.
        if (parent) {
            localPosition_ = Vec3(parent->worldToLocal() * Vec4(worldPos, 1.0f));
            localRotation_ = math::Normalized(glm::inverse(parent->rotation()) * worldRot);
            Vec3 ps = parent->lossyScale();
            // Scale is divided per axis: world scale 6 under a parent scale of 2 gives 3. An axis
            // the parent has flattened to 0 gets 0 instead of a division by zero.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed without keepWorldPose too: the local values stay, but they now count from another
    // parent.
    invalidatePose();
    World::instance().refreshActivity(*this);
}

int SceneObject::siblingIndex() const {
    const auto& list = const_cast<SceneObject*>(this)->siblings();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index is the place after the object has been taken out: in A B C, moving A to 2 gives B C A.
// That is why the clamp uses the shortened list, and why setAsLastSibling may pass the full size.
void SceneObject::setSiblingIndex(int index) {
    auto& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const auto old = it - list.begin();
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // Dropping back into the old place leaves the order as it was, so the World is not told.
    if (index != old) World::instance().touchShape();
}

void SceneObject::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(siblings().size()));
}
void SceneObject::setAsFirstSibling() {
    setSiblingIndex(0);
}

// An empty path means the object itself, so a trailing slash is harmless: "Arm/" finds Arm.
// Children may share a name; if the first match lacks the rest of the path, the next one is tried.
SceneObject* SceneObject::find(std::string_view path) const {
    if (path.empty()) return const_cast<SceneObject*>(this);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        if (SceneObject* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Root name first, the form Scene::find takes. Names need not be unique, so looking the path up
// again may give another object.
std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

// --- pose -----------------------------------------------------------------------------------------

void SceneObject::invalidatePose() {
    // The stamp is the newest of all, and every descendant takes it in when it next cleans its pose:
    // their versions move too without being visited now.
    poseStamp_ = ++anyPoseVersion_;
    // The stamp above is renewed even if the object is already dirty and this walk stops at once,
    // so every change shows in poseVersion().
    markDirty();
}

void SceneObject::markDirty() {
    // A dirty object's descendants are dirty too (reading any of them first cleans its ancestors),
    // so the walk ends at the first that already is: a rig posing bone after bone stays linear.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (SceneObject* c : children_)
        c->markDirty();
}

uint64_t SceneObject::poseVersion() const {
    // A clean object has taken its ancestors' stamps in with their poses.
    updateWorld();
    return poseStamp_;
}

void SceneObject::updateWorld() const {
    if (!worldDirty_) return;
    Mat4 local = math::Compose(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Climbs until it meets a clean ancestor, so the parent's caches are current before they
        // are read below.
        parent_->updateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = math::Normalized(parent_->worldRotation_ * localRotation_);
        // A plain product per axis that ignores rotation, so under turned parents with uneven
        // scale it only approximates what the matrix does.
        lossyScale_ = parent_->lossyScale_ * localScale_;
        // The newer stamp wins: an object stamped 5 under a parent stamped 7 reports 7, and its
        // own next move takes a higher number again.
        poseStamp_ = std::max(poseStamp_, parent_->poseStamp_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
    // The inverse belongs to the old matrix; worldToLocal() computes a new one when somebody asks.
    inverseKnown_ = false;
}

// A write of the value already there moves nothing: the children keep their world poses and every
// version stays, so what mirrors poses (colliders) has nothing to catch up on.

void SceneObject::setLocalPosition(Vec3 p) {
    if (math::SameBits(p, localPosition_)) return;
    localPosition_ = p;
    invalidatePose();
}

void SceneObject::setLocalRotation(Quat q) {
    // Normalised before the comparison, so that the test is against the value that would be
    // stored.
    q = math::Normalized(q);
    if (math::SameBits(q, localRotation_)) return;
    localRotation_ = q;
    invalidatePose();
}

void SceneObject::setLocalScale(Vec3 s) {
    if (math::SameBits(s, localScale_)) return;
    localScale_ = s;
    invalidatePose();
}

Vec3 SceneObject::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}
void SceneObject::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(math::Euler(degrees));
}

Vec3 SceneObject::position() const {
    updateWorld();
    return Vec3(localToWorld_[3]);
}

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p);
}

Quat SceneObject::rotation() const {
    updateWorld();
    return worldRotation_;
}

void SceneObject::setRotation(Quat q) {
    q = math::Normalized(q);
    // Takes the parent's rotation off from the left, so that parent rotation times the result
    // gives q again.
    q = parent_ ? math::Normalized(glm::inverse(parent_->rotation()) * q) : q;
    if (math::SameBits(q, localRotation_)) return;
    localRotation_ = q;
    invalidatePose();
}

void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
    q = math::Normalized(q);
    if (parent_) {
        p = Vec3(parent_->worldToLocal() * Vec4(p, 1.0f));
        q = math::Normalized(glm::inverse(parent_->rotation()) * q);
    }
    // Both parts are tested and stored together, so a move with a turn dirties the subtree and
    // raises the stamp once.
    if (math::SameBits(p, localPosition_) && math::SameBits(q, localRotation_)) return;
    localPosition_ = p;
    localRotation_ = q;
    invalidatePose();
}

Vec3 SceneObject::eulerAngles() const {
    return math::EulerAngles(rotation());
}
void SceneObject::setEulerAngles(Vec3 degrees) {
    setRotation(math::Euler(degrees));
}

Vec3 SceneObject::lossyScale() const {
    updateWorld();
    return lossyScale_;
}

Vec3 SceneObject::forward() const {
    return rotation() * math::kForward;
}
Vec3 SceneObject::right() const {
    return rotation() * math::kRight;
}
Vec3 SceneObject::up() const {
    return rotation() * math::kUp;
}

void SceneObject::setForward(Vec3 direction) {
    // A direction shorter than about 1e-6 has no usable heading, so the present rotation stays.
    if (math::SqrLength(direction) < 1e-12f) return;
    setRotation(math::LookRotation(direction, math::kUp));
}

void SceneObject::lookAt(Vec3 point, Vec3 worldUp) {
    Vec3 d = point - position();
    if (math::SqrLength(d) < 1e-12f) return;
    setRotation(math::LookRotation(d, worldUp));
}

void SceneObject::rotate(Vec3 eulerDegrees, Space space) {
    Quat r = math::Euler(eulerDegrees);
    // The side of the product decides the axes: multiplying on the right turns about the object's
    // own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void SceneObject::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

// Swings the position about the point and turns the object by the same angle. From (1, 0, 0), 180
// degrees about the y axis through the origin leads to (-1, 0, 0). Both arguments are worked out
// before the call, so both use the old pose.
void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = math::AngleAxis(degrees, axis);
    setPositionAndRotation(point + r * (position() - point), r * rotation());
}

const Mat4& SceneObject::localToWorld() const {
    updateWorld();
    return localToWorld_;
}

Mat4 SceneObject::worldToLocal() const {
    // Kept until the world pose changes: placing children under a parent that stands still (or moves
    // once a frame) inverts its matrix once, not for every child placed.
    updateWorld();
    if (!inverseKnown_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseKnown_ = true;
    }
    return worldToLocal_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}
// Directions only rotate and keep their length; unlike points, they ignore position and scale.
Vec3 SceneObject::transformDirection(Vec3 local) const {
    return rotation() * local;
}
Vec3 SceneObject::inverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
}

// --- components -----------------------------------------------------------------------------------

Component* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::error("cannot add a component of abstract type " + type.name);
        return nullptr;
    }
    return World::instance().addComponent(*this, type.create());
}

namespace {
// Types are compared by address, so each type must have a single TypeInfo. A null type matches
// nothing, which is how destroyed components drop out of the searches.
bool Matches(const TypeInfo* type, const TypeInfo& wanted) {
    for (const TypeInfo* t = type; t; t = t->base)
        if (t == &wanted) return true;
    return false;
}
}  // namespace

const TypeInfo* SceneObject::liveType(size_t i) const {
    const Component& c = *components_[i];
    return c.destroyed_ ? nullptr : c.type_;
}

// The first match in component order wins. Types of the first kKnownTypes components come from an
// array on the object, which saves touching each component. That part does not test destroyed_, so
// the array must be kept in step with the components.
Component* SceneObject::getComponent(const TypeInfo& type) const {
    const size_t n = components_.size(), known = std::min(n, kKnownTypes);
    for (size_t i = 0; i < known; ++i)
        if (Matches(componentTypes_[i], type)) return components_[i].get();
    for (size_t i = known; i < n; ++i)
        if (Matches(liveType(i), type)) return components_[i].get();
    return nullptr;
}

// Appends to out without clearing it, which lets getComponentsInChildren gather a whole subtree in
// one list.
void SceneObject::getComponents(const TypeInfo& type, std::vector<Component*>& out) const {
    const size_t n = components_.size(), known = std::min(n, kKnownTypes);
    for (size_t i = 0; i < n; ++i)
        if (Matches(i < known ? componentTypes_[i] : liveType(i), type)) out.push_back(components_[i].get());
}

// Starts with the object itself and takes no notice of whether the objects on the way are active.
Component* SceneObject::getComponentInParent(const TypeInfo& type) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (Component* c = o->getComponent(type)) return c;
    return nullptr;
}

Component* SceneObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object ends the search for its whole branch. Otherwise the object's own
    // components come before its children's, depth first.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = getComponent(type)) return c;
    for (SceneObject* child : children_)
        if (Component* c = child->getComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

void SceneObject::getComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                          std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(type, out);
    for (SceneObject* child : children_)
        child->getComponentsInChildren(type, includeInactive, out);
}

}  // namespace platform
