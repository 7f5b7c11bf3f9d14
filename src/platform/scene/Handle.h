#pragma once

// References that go empty when their target dies: a slot index and the slot's generation.
// Testing one is a bounds check and one comparison.

#include "platform/log/Assert.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace platform {

class SceneObject;
class Component;

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    bool operator==(const Handle&) const = default;
    bool empty() const { return generation == 0; }
};

namespace detail {

class SlotTable {
public:
    Handle acquire(void* target);
    void release(Handle handle);
    void* resolve(Handle h) const {
        return h.index < slots_.size() && slots_[h.index].generation == h.generation ? slots_[h.index].target
                                                                                     : nullptr;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// A component's own handle (defined with Component, which is incomplete here).
Handle ComponentHandle(const Component* component);

inline SlotTable g_objectSlots;
inline SlotTable g_componentSlots;

}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (!target) return;
        // Through the base: a component may well have a member of its own called handle().
        if constexpr (std::is_same_v<T, SceneObject>)
            handle_ = target->handle();
        else
            handle_ = detail::ComponentHandle(target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : handle_(other.handle()) {}

    static Ref fromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    T* get() const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return static_cast<SceneObject*>(detail::g_objectSlots.resolve(handle_));
        } else {
            return static_cast<T*>(static_cast<Component*>(detail::g_componentSlots.resolve(handle_)));
        }
    }
    T* operator->() const {
        T* target = get();
        ORBIT_ASSERT(target != nullptr, "dereferenced an empty reference");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return get() == other; }

private:
    Handle handle_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(const platform::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()((uint64_t(r.handle().index) << 32) | r.handle().generation);
    }
};
