#pragma once

// Owns every scene object and component: the running scene, the template store and scenes still
// loading. Runs the lifecycle moments and the ticks in a stable order: the order in which components
// first became active in the running scene, which for scene files and templates is file order.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class RoutineScheduler;
class DelayedCalls;

class World {
public:
    static World& instance();
    World();
    ~World();

    Scene& activeScene() { return *active_; }
    Scene& templates() { return *templates_; }

    // A scene that is not running yet; the loader fills it, then activates or discards it.
    Scene& createScene(std::string name, int buildIndex = -1);
    // Replaces the running scene: its objects are freed now, the new scene's components are created
    // and enabled (all creation moments before any start moment).
    void activateScene(Scene& scene);
    void discardScene(Scene& scene);

    // A new empty object in the running scene, or in the scene of `parent`.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // A new object in a given scene, or outside every scene (null) while it is being built; it takes
    // part in the running scene once it is attached under a live parent.
    SceneObject* createObjectIn(Scene* scene, std::string name, SceneObject* parent = nullptr);
    // Places a root object into a scene (used after building a tree outside every scene).
    void attachRoot(SceneObject& root, Scene& scene);

    // Deep copy of a tree with every declared field; references into the tree are re-pointed to the
    // copy. The copy keeps the original root's local pose under `parent`; creation and enable moments
    // run inside this call, start moments before the copy's first tick.
    SceneObject* copy(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* copy(const SceneObject& original, Vec3 position, Quat rotation,
                      SceneObject* parent = nullptr);
    // The same into an explicit scene (null: outside every scene), for the loader.
    SceneObject* copyInto(const SceneObject& original, Scene* scene, SceneObject* parent);

    // A new handle for the object: references to it taken before go empty, as if it had gone, while
    // the object and its components stay as they are. For pools that hand out the same object again.
    void renewHandle(SceneObject& object);

    // Marked at once (no more ticks, routines end, delayed calls dropped), freed at the end of the frame.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    void flushDestroyed();
    // Frees everything now: every scene and the template store (tests, shutdown).
    void clear();
    // Counts clear() calls: whoever keeps a Scene pointer across frames can tell it was freed.
    uint64_t epoch() const { return epoch_; }
    // Changes whenever an object is made, destroyed, freed or put in another place among its
    // siblings, a component is added or destroyed, or a scene starts running: whoever keeps raw
    // pointers into the trees of the running scene (a walk order, the components found on the way)
    // checks them against it. Reparenting moves SceneObject::anyParentVersion() instead.
    uint64_t shapeVersion() const { return shapeVersion_; }
    void touchShape() { ++shapeVersion_; }

    // Scene-wide lookups in the running scene, in creation order, served by a per-type index.
    Component* findFirst(const TypeInfo& type, bool includeInactive = false) const;
    void findAll(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        return static_cast<T*>(findFirst(T::staticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<Component*> found;
        findAll(T::staticType(), includeInactive, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(static_cast<T*>(c));
        return out;
    }
    SceneObject* findObject(std::string_view path) const { return active_->find(path); }
    // Active and enabled components of the running scene, counted by type name (for reports).
    std::vector<std::pair<std::string, int>> activeComponentCounts() const;

    // Frame phases, called by the engine loop.
    void runStarts();
    void runFixedTicks(float step);
    void runTicks();
    void runLateTicks();

    RoutineScheduler& routines() { return *routines_; }
    DelayedCalls& delayedCalls() { return *delayed_; }

    size_t objectCount() const { return detail::g_objectSlots.liveCount(); }
    size_t componentCount() const { return detail::g_componentSlots.liveCount(); }
    // Components of the running scene still switched off and never created: the tick lists keep room
    // for them, so switching on a pool's stock mid-play does not grow the lists.
    size_t roomKept() const { return roomKept_; }
    // The tick lists, in tick order (reports, tests).
    const std::vector<Component*>& tickList() const { return tickList_; }
    const std::vector<Component*>& lateTickList() const { return lateTickList_; }
    const std::vector<Component*>& fixedTickList() const { return fixedTickList_; }

private:
    friend class SceneObject;
    friend class Component;

    SceneObject* newObject(Scene* scene, std::string name, SceneObject* parent);
    Component* addComponent(SceneObject& object, std::unique_ptr<Component> component);
    void refreshActivity(SceneObject& root);
    void create(Component& c);
    void keepRoom(Component& c);
    void releaseRoom(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void markDestroyed(SceneObject& object);
    void freeObject(SceneObject* object);
    SceneObject* copyTree(const SceneObject& original, Scene* scene, SceneObject* parent, bool keepLocalPose,
                          Vec3 position, Quat rotation);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* templates_ = nullptr;

    std::vector<Component*> tickList_;
    std::vector<Component*> lateTickList_;
    std::vector<Component*> fixedTickList_;
    std::vector<Handle> pendingStarts_;
    std::vector<Handle> spareStarts_;  // the storage of the list of starts last run
    std::unordered_map<const TypeInfo*, std::vector<Component*>> index_;

    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyedComponents_;
    uint64_t epoch_ = 0;
    uint64_t shapeVersion_ = 1;
    size_t roomKept_ = 0;
    size_t roomKeptTick_ = 0;
    size_t roomKeptLate_ = 0;
    size_t roomKeptFixed_ = 0;

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<DelayedCalls> delayed_;
};

inline World& world() {
    return World::instance();
}

}  // namespace platform
