#pragma once

// Delivering physics events to the components of an object; for the physics sources only.

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <deque>
#include <vector>

namespace platform::detail {

// Handles of an object's components, taken before any handler runs (a handler may add or destroy
// components). One list per nesting depth, kept between calls: events fire every frame.
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const SceneObject& object) : list_(acquire()) {
        list_.clear();
        for (const auto& c : object.components())
            list_.push_back(c->handle());
    }
    ~ComponentSnapshot() { --depth(); }
    ComponentSnapshot(const ComponentSnapshot&) = delete;
    ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;

    const std::vector<Handle>& handles() const { return list_; }

private:
    static std::deque<std::vector<Handle>>& pool() {
        // A deque: growing it never moves the lists that outer callers are walking.
        static std::deque<std::vector<Handle>> lists;
        return lists;
    }
    static size_t& depth() {
        static size_t d = 0;
        return d;
    }
    static std::vector<Handle>& acquire() {
        auto& lists = pool();
        if (depth() == lists.size()) lists.emplace_back();
        return lists[depth()++];
    }
    std::vector<Handle>& list_;
};

// Calls `fn` on every live component of `object` while the object stays active; disabled components
// hear physics events too.
template <class F>
void SendToComponents(const SceneObject& object, F&& fn) {
    ComponentSnapshot snapshot(object);
    for (Handle h : snapshot.handles()) {
        Component* c = Ref<Component>::fromHandle(h).get();
        if (!c || c->isDestroyed()) continue;
        if (!c->object().activeInHierarchy() || c->object().isDestroyed()) return;
        fn(*c);
    }
}

}  // namespace platform::detail
