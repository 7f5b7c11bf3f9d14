#pragma once

// A node of the scene tree: name, active flag, layer, transform, ordered children, components.
// Objects live in a Scene (the running one, the template store, a scene still loading) or, while
// being built, in none. Only objects of the running scene get their components' moments.

#include "platform/math/Math.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SlabAllocator.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Scene;
class World;

enum class Space { World, Self };

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    static void* operator new(std::size_t size) { return detail::SlabAllocate(size); }
    static void operator delete(void* block, std::size_t size) { detail::SlabFree(block, size); }

    Handle handle() const { return handle_; }
    ObjectRef ref() const { return ObjectRef::fromHandle(handle_); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Scene* scene() const { return scene_; }
    bool isLive() const;  // part of the running scene, not a template
    bool isDestroyed() const { return destroyed_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    // Keeps the world pose by default; with keepWorldPose false the local pose stays as it is.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Room for `count` children in all, so that an object whose most children are known (a place
    // that holds one item, a pile of so many places) takes them in play without allocating.
    void reserveChildren(size_t count) { children_.reserve(count); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const SceneObject& ancestor) const;  // true for itself too
    // A descendant by relative path "a/b/c"; empty path is this object.
    SceneObject* find(std::string_view path) const;
    std::string path() const;  // "Root/Child/Leaf" from the scene's root

    // Pose.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    void setLocalPose(Vec3 position, Quat rotation);
    // The same with a rotation that is what math::Normalized() made of one: a caller that keeps the
    // normalised rotation of a pose it writes again and again need not normalise it each time.
    void setLocalPoseNormalized(Vec3 position, Quat rotation);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    void setPositionAndRotation(Vec3 position, Quat rotation);
    Vec3 lossyScale() const;

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void setForward(Vec3 direction);  // turns so the forward axis points along direction
    void lookAt(Vec3 point, Vec3 worldUp = Vec3{0, 1, 0});
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    // Changes whenever the world pose changes (also through a parent): lets moving colliders and
    // renderers sync only when needed.
    uint64_t poseVersion() const;
    // Changes whenever any object's world pose changes: a system mirroring many poses (the physics
    // world) skips its per-object scan while nothing has moved.
    static uint64_t anyPoseVersion() { return anyPoseVersion_; }
    // Changes whenever any object is put under another parent: caches of what an object inherits
    // from the chain above it (an interface element's size) are checked against it.
    static uint64_t anyParentVersion() { return anyParentVersion_; }

    // Components.
    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    T* getComponent() const {
        return static_cast<T*>(getComponent(T::staticType()));
    }
    void getComponents(const TypeInfo& type, std::vector<Component*>& out) const;
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<Component*> found;
        getComponents(T::staticType(), found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(static_cast<T*>(c));
        return out;
    }
    // Self first, then each parent in turn; activity does not matter.
    Component* getComponentInParent(const TypeInfo& type) const;
    template <class T>
    T* getComponentInParent() const {
        return static_cast<T*>(getComponentInParent(T::staticType()));
    }
    // Self first, then depth first in sibling order; inactive objects only when asked.
    Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(getComponentInChildren(T::staticType(), includeInactive));
    }
    void getComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                 std::vector<Component*>& out) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        getComponentsInChildren(T::staticType(), includeInactive, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(static_cast<T*>(c));
        return out;
    }

private:
    friend class World;
    friend class Scene;
    SceneObject() = default;

    void invalidatePose();
    void markDirty();
    void updateWorld() const;
    std::vector<SceneObject*>& siblings();
    void setSceneRecursive(Scene* scene);

    // What posing and reading a pose touches comes first, side by side: a rig writes a dozen bones a
    // frame and the bones' local pose, flags, stamp and children then share a cache line or two.
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable bool worldDirty_ = true;
    mutable bool inverseKnown_ = false;  // worldToLocal_ is the inverse of the current localToWorld_
    mutable uint64_t poseStamp_ = 0;     // the scene-wide version of the last change to this pose or above it
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 lossyScale_{1};
    mutable Mat4 localToWorld_{1};

    Handle handle_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // The types of the first components, side by side with components_, null once destroyed: type
    // lookups read this array instead of visiting every component. Kept in the object, so that it
    // takes nothing from the heap; components past the first eight are visited as before.
    static constexpr size_t kKnownTypes = 8;
    std::array<const TypeInfo*, kKnownTypes> componentTypes_{};
    // The entry of component i as it should stand now.
    const TypeInfo* liveType(size_t i) const;

    mutable Mat4 worldToLocal_{1};
    static inline uint64_t anyPoseVersion_ = 0;
    static inline uint64_t anyParentVersion_ = 0;
};

// Inline: a rig writes every bone through it every frame.
inline void SceneObject::setLocalPose(Vec3 position, Quat rotation) {
    setLocalPoseNormalized(position, math::Normalized(rotation));
}

inline void SceneObject::setLocalPoseNormalized(Vec3 position, Quat rotation) {
    if (math::SameBits(position, localPosition_) && math::SameBits(rotation, localRotation_)) return;
    localPosition_ = position;
    localRotation_ = rotation;
    invalidatePose();
}

template <class T>
T* SceneObject::addComponent() {
    return static_cast<T*>(addComponent(T::staticType()));
}

}  // namespace platform
