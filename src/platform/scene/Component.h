#pragma once

// The base of every behaviour on a scene object.
//
// Moments, in the order a component meets them:
//   onCreate   once, when its object is first active in the running scene
//   onEnable   each time it becomes active and enabled (the first time right after onCreate)
//   onStart    once, before its first tick, at the start of the next frame's tick phase
//   fixedTick  every physics step, tick every frame, lateTick after all ticks (active and enabled only)
//   onDisable  each time it stops being active and enabled
//   onDestroy  once, when it is freed at the end of the frame it was destroyed in
//
// Disabling a component stops its ticks, not its routines or delayed calls. Deactivating its object
// ends its routines; delayed calls still fire. Destroying it drops both.

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Handle.h"
#include "platform/scene/PointerEvent.h"
#include "platform/scene/SlabAllocator.h"
#include "platform/time/Routine.h"

#include <string_view>
#include <vector>

namespace platform {

class Collider;
class SceneObject;
class World;
struct ControllerHit;
template <class T>
class TypeBuilder;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Named typeInfo so that components are free to have a field called "type".
    virtual const TypeInfo& typeInfo() const = 0;

    static void* operator new(std::size_t size) { return detail::SlabAllocate(size); }
    static void operator delete(void* block, std::size_t size) { detail::SlabFree(block, size); }

    SceneObject& object() const { return *object_; }
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledInEffect_; }
    bool isDestroyed() const { return destroyed_; }
    bool hasStarted() const { return started_; }

    // Switches this component's own frame tick off and on (late and fixed ticks are unaffected).
    void setTickEnabled(bool on);
    bool tickEnabled() const { return tickOn_; }

    // Routines owned by this component; see Routine.h.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    size_t routineCount() const { return routineCount_; }

    // Calls the named operation of this component after `delay` seconds of game clock (0 means next
    // frame). Several calls of one name may be pending side by side.
    void invokeLater(std::string_view operation, float delay);
    void cancelInvokeLater(std::string_view operation);
    bool isInvokingLater(std::string_view operation) const;

    // Lookups, forwarded to the object.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // Makes ahead the room the component needs once it runs (lists and buffers sized from its
    // fields), for an object made before it is needed, such as a pool's stock. Not a moment: it may
    // be called on an object never created, and it draws no random number and registers nowhere
    // (a registry may keep room for it).
    virtual void prepare() {}

    // Moments; see the top of this file.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void fixedTick(float /*step*/) {}
    virtual void tick() {}
    virtual void lateTick() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Engine events delivered to the components of one object.
    virtual void onControllerHit(const ControllerHit& /*hit*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onAnimatorIk() {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    // Pressed and released over this object's collider or interface element.
    virtual void onPointerClick(const PointerEvent& /*event*/) {}

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;

    void updateTicking();

    bool ticking_ = false;  // cached: frame tick runs; first, next to the vtable the tick loop reads anyway
    SceneObject* object_ = nullptr;
    Handle handle_;
    // typeInfo() kept from when the component joined its object: type lookups on an object run
    // many times a frame and need no virtual call for each component they pass.
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;          // onCreate has run
    bool enabledInEffect_ = false;  // onEnable has run without a matching onDisable
    bool started_ = false;
    bool startPending_ = false;
    bool tickOn_ = true;
    bool destroyed_ = false;
    bool roomKept_ = false;  // the world's tick lists hold room for it until it is created
    uint32_t routineCount_ = 0;
};

}  // namespace platform

// In the class body of every component type: `ORBIT_COMPONENT(Timer, platform::Component)`.
#define ORBIT_COMPONENT(T, Base)                            \
public:                                                     \
    using BaseType = Base;                                  \
    static const ::platform::TypeInfo& staticType();        \
    const ::platform::TypeInfo& typeInfo() const override { \
        return T::staticType();                             \
    }

#include "platform/scene/SceneObject.h"

namespace platform {

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}

}  // namespace platform
