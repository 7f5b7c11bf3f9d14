/*
 * Owns the scenes and takes components through creation, enabling, start, ticks and destruction.
 * Components enter the tick lists when created, wait in pendingStarts_ once enabled, and tick
 * after runStarts has started them. When activity changes, refreshActivity works out which moments
 * are due and runs them. Destroying only marks and queues; flushDestroyed later runs the last
 * moments, clears the lists and frees the memory, so pointers hold until then. Copies are built
 * outside every scene and attached when complete.
 */
#include "platform/scene/World.h"

#include "platform/log/Log.h"
#include "platform/reflect/CallbackList.h"
#include "platform/scene/NestedList.h"
#include "platform/time/Clock.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace platform {

World& World::instance() {
    static World world;
    return world;
}

// Both scenes exist before any object is made. Only the empty one is made live, so objects kept
// among the templates get no moments.
World::World() : routines_(std::make_unique<RoutineScheduler>()), delayed_(std::make_unique<DelayedCalls>()) {
    templates_ = &createScene("Templates");
    active_ = &createScene("Empty");
    active_->live_ = true;
}

World::~World() = default;

// The world keeps ownership. Each scene has its own heap block, so the reference stays valid while
// scenes_ grows, until that scene is removed.
Scene& World::createScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->buildIndex_ = buildIndex;
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

// Leaves the running scene and the template store alone, as active_ and templates_ must keep
// pointing at existing scenes. The flush comes before the erase because the objects still refer to
// their scene during their last moments.
void World::discardScene(Scene& scene) {
    if (&scene == active_ || &scene == templates_) return;
    for (SceneObject* root : std::vector<SceneObject*>(scene.roots_))
        destroy(root);
    flushDestroyed();
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; }),
                  scenes_.end());
}

// The old scene is flushed while it is still active, so its last moments run before anything in
// the new scene is created. The refresh at the end then gives the new scene's waiting objects
// their creation and enabling.
void World::activateScene(Scene& scene) {
    if (&scene == active_) return;
    Scene* old = active_;
    for (SceneObject* root : std::vector<SceneObject*>(old->roots_))
        destroy(root);
    flushDestroyed();
    active_ = &scene;
    scene.live_ = true;
    scene.liveSince_ = Clock::instance().time();
    touchShape();
    Clock::instance().markSceneStart();
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == old; }),
                  scenes_.end());
    for (SceneObject* root : std::vector<SceneObject*>(scene.roots_))
        refreshActivity(*root);
}

// --- objects and components -----------------------------------------------------------------------

SceneObject* World::newObject(Scene* scene, std::string name, SceneObject* parent) {
    auto* o = new SceneObject();
    touchShape();
    o->handle_ = detail::g_objectSlots.acquire(o);
    o->name_ = std::move(name);
    // A parent decides the scene, and the scene argument is then ignored. With neither, the object
    // is in no root list.
    if (parent) {
        o->scene_ = parent->scene_;
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        o->scene_ = scene;
        if (scene) scene->roots_.push_back(o);
    }
    refreshActivity(*o);
    return o;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    return newObject(active_, std::move(name), parent);
}

SceneObject* World::createObjectIn(Scene* scene, std::string name, SceneObject* parent) {
    return newObject(scene, std::move(name), parent);
}

// The whole tree gets its new scene_ before the refresh, which asks isLive for each object. For a
// tree built elsewhere, entering the live scene here is what brings its first moments.
void World::attachRoot(SceneObject& root, Scene& scene) {
    if (root.parent_) root.setParent(nullptr);
    if (root.scene_ == &scene) return;
    if (root.scene_) {
        auto& roots = root.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    }
    root.setSceneRecursive(&scene);
    scene.roots_.push_back(&root);
    touchShape();
    refreshActivity(root);
}

// Takes ownership and fills in object, type and handle before onCreate can use them. On a live,
// active object the component is created and enabled within this call; on a live, inactive one it
// is only promised room in the tick lists. Elsewhere both wait for a refresh in the running scene.
Component* World::addComponent(SceneObject& object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = &object;
    c->type_ = &c->typeInfo();
    c->handle_ = detail::g_componentSlots.acquire(c);
    object.components_.push_back(std::move(component));
    if (const size_t at = object.components_.size() - 1; at < SceneObject::kKnownTypes)
        object.componentTypes_[at] = c->type_;
    touchShape();
    // Filed under its own type and each base, so a lookup by base type also finds derived
    // components.
    for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
        index_[t].push_back(c);
    if (object.isLive() && object.activeInHierarchy_ && !object.destroyed_) {
        create(*c);
        if (c->enabled_) enable(*c);
    } else if (object.isLive() && !object.destroyed_) {
        keepRoom(*c);
    }
    return c;
}

// Turns the promised room into real entries. created_ is set before onCreate so that a refresh
// started from inside it does not create the component again. The entries stay while the component
// is disabled; the tick passes skip it by its flags.
void World::create(Component& c) {
    releaseRoom(c);
    c.created_ = true;
    const TypeInfo& t = c.typeInfo();
    if (t.hasTick) tickList_.push_back(&c);
    if (t.hasLateTick) lateTickList_.push_back(&c);
    if (t.hasFixedTick) fixedTickList_.push_back(&c);
    c.onCreate();
}

namespace {
// Room for `wanted` entries, grown by at least half again so that many promises in a row (a pool
// stocking its entries) do not copy the list once for each.
void KeepRoomFor(std::vector<Component*>& list, size_t wanted) {
    // With a capacity of 100 and 101 wanted, this reserves 150, enough for the next 49 promises.
    if (list.capacity() < wanted) list.reserve(std::max(wanted, list.capacity() + list.capacity() / 2));
}
}  // namespace

// Grows the lists now so that the later push in create, perhaps in the middle of play, need not
// allocate. With 40 entries and 2 earlier promises, a third asks for room for 43. roomKept_ on the
// component keeps it from being counted twice.
void World::keepRoom(Component& c) {
    if (c.roomKept_) return;
    c.roomKept_ = true;
    ++roomKept_;
    const TypeInfo& t = c.typeInfo();
    if (t.hasTick) KeepRoomFor(tickList_, tickList_.size() + ++roomKeptTick_);
    if (t.hasLateTick) KeepRoomFor(lateTickList_, lateTickList_.size() + ++roomKeptLate_);
    if (t.hasFixedTick) KeepRoomFor(fixedTickList_, fixedTickList_.size() + ++roomKeptFixed_);
}

void World::releaseRoom(Component& c) {
    if (!c.roomKept_) return;
    c.roomKept_ = false;
    --roomKept_;
    const TypeInfo& t = c.typeInfo();
    if (t.hasTick) --roomKeptTick_;
    if (t.hasLateTick) --roomKeptLate_;
    if (t.hasFixedTick) --roomKeptFixed_;
}

// startPending_ stays set if the component is disabled and enabled again before runStarts, so it
// is queued only once. The queue holds handles because the component may be freed before its turn.
void World::enable(Component& c) {
    c.enabledInEffect_ = true;
    c.updateTicking();
    if (!c.started_ && !c.startPending_) {
        c.startPending_ = true;
        pendingStarts_.push_back(c.handle_);
    }
    c.onEnable();
}

// The flag drops before onDisable, so a refresh nested in it does not disable the component twice.
// A waiting entry in pendingStarts_ is left for runStarts to drop.
void World::disable(Component& c) {
    c.enabledInEffect_ = false;
    c.updateTicking();
    c.onDisable();
}

namespace {

enum class Step { Create, Enable, Disable, StopRoutines };
struct Pending {
    Handle component;
    Step step;
};

// The moments a refresh has still to run, in a list per depth: a moment may activate other objects,
// so refreshes nest, and pooled objects going in and out of play allocate nothing here.
using PendingList = NestedList<Pending>;

}  // namespace

// Steps are queued only where flags and actual state differ, so a repeated call runs no further
// moments. Parents come before children, and each component is created and enabled before the next
// one on its object.
void World::refreshActivity(SceneObject& root) {
    // First settle every flag of the subtree, then run the moments: a moment may change the tree.
    PendingList lease;
    std::vector<Pending>& pending = *lease;
    pending.clear();

    auto walk = [&](auto&& self, SceneObject& o, bool parentActive) -> void {
        const bool active = o.activeSelf_ && parentActive;
        o.activeInHierarchy_ = active;
        // Templates and trees outside the running scene can be active by their flags and still
        // must not run.
        const bool runs = active && o.isLive() && !o.destroyed_;
        for (auto& cp : o.components_) {
            Component& c = *cp;
            if (c.destroyed_) continue;
            if (!runs) {
                if (!c.created_ && o.isLive() && !o.destroyed_) keepRoom(c);
                if (c.routineCount_ > 0) pending.push_back({c.handle_, Step::StopRoutines});
                if (c.enabledInEffect_) pending.push_back({c.handle_, Step::Disable});
                continue;
            }
            if (!c.created_) pending.push_back({c.handle_, Step::Create});
            if (c.enabled_ && !c.enabledInEffect_) pending.push_back({c.handle_, Step::Enable});
            if (!c.enabled_ && c.enabledInEffect_) pending.push_back({c.handle_, Step::Disable});
        }
        for (SceneObject* child : o.children_)
            self(self, *child, active);
    };
    // A root without a parent counts as having an active one. Otherwise the parent's flag must
    // already be settled.
    walk(walk, root, root.parent_ ? root.parent_->activeInHierarchy_ : true);

    // Conditions are tested again because an earlier moment in this loop may have destroyed,
    // disabled or deactivated what a later entry names. Destroyed components are passed over here
    // and get their onDisable from flushDestroyed.
    for (const Pending& p : pending) {
        Component* c = Ref<Component>::fromHandle(p.component).get();
        if (!c || c->destroyed_) continue;
        SceneObject& o = *c->object_;
        const bool runs = o.activeInHierarchy_ && o.isLive() && !o.destroyed_;
        switch (p.step) {
            case Step::Create:
                if (runs && !c->created_) create(*c);
                break;
            case Step::Enable:
                if (runs && c->created_ && c->enabled_ && !c->enabledInEffect_) enable(*c);
                break;
            case Step::Disable:
                if (c->enabledInEffect_ && !(runs && c->enabled_)) disable(*c);
                break;
            case Step::StopRoutines:
                if (!runs) routines_->stopAll(*c);
                break;
        }
    }
}

// --- template copy --------------------------------------------------------------------------------

namespace {

// Maps originals to their clones for one copied tree. A handle to something inside the tree
// becomes the clone's handle; one that points outside it, or to nothing, is returned unchanged.
struct CopyMaps {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    Handle objectHandle(Handle original) const {
        SceneObject* o = ObjectRef::fromHandle(original).get();
        auto it = o ? objects.find(o) : objects.end();
        return it != objects.end() ? it->second->handle() : original;
    }
    Handle componentHandle(Handle original) const {
        Component* c = Ref<Component>::fromHandle(original).get();
        auto it = c ? components.find(c) : components.end();
        return it != components.end() ? it->second->handle() : original;
    }
};

// Lists, records and callbacks are taken apart down to their references, since copying them whole
// would leave the clone pointing into the original tree. Other kinds are copied by the type
// itself.
void CopyValue(const ValueType& type, void* dst, const void* src, const CopyMaps& maps) {
    switch (type.kind) {
        case ValueKind::ObjectRef:
            type.setHandle(dst, maps.objectHandle(type.getHandle(src)));
            break;
        case ValueKind::ComponentRef:
            type.setHandle(dst, maps.componentHandle(type.getHandle(src)));
            break;
        case ValueKind::List: {
            size_t n = type.listSize(src);
            type.listResize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.listAt(dst, i), type.listAt(const_cast<void*>(src), i), maps);
            break;
        }
        case ValueKind::Record:
            for (const FieldInfo& f : type.record()->fields)
                CopyValue(*f.type, f.address(dst), f.address(const_cast<void*>(src)), maps);
            break;
        case ValueKind::Callbacks: {
            auto& d = *static_cast<CallbackList*>(dst);
            const auto& s = *static_cast<const CallbackList*>(src);
            d.entries = s.entries;
            for (CallbackEntry& e : d.entries) {
                e.target = ObjectRef::fromHandle(maps.objectHandle(e.target.handle()));
                if (e.arg.kind == ArgKind::Object)
                    e.arg.objectValue = ObjectRef::fromHandle(maps.objectHandle(e.arg.objectValue.handle()));
            }
            break;
        }
        default:
            type.copy(dst, src);
            break;
    }
}

}  // namespace

// Makes all clones first and copies fields second, since a field may refer to an object further
// along the tree whose clone must already be in the maps. Attaching comes last, so that moments
// see complete objects.
SceneObject* World::copyTree(const SceneObject& original, Scene* scene, SceneObject* parent,
                             bool keepLocalPose, Vec3 position, Quat rotation) {
    CopyMaps maps;
    // Built outside every scene so that no moment runs before every field is in place.
    auto cloneObjects = [&](auto&& self, const SceneObject& src, SceneObject* cloneParent) -> SceneObject* {
        SceneObject* o = newObject(nullptr, src.name_, cloneParent);
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->localPosition_ = src.localPosition_;
        o->localRotation_ = src.localRotation_;
        o->localScale_ = src.localScale_;
        o->invalidatePose();
        maps.objects[&src] = o;
        for (auto& c : src.components_) {
            // A component left out here is not in the maps, so a reference to it keeps the
            // original handle.
            if (c->destroyed_ || !c->typeInfo().create) continue;
            Component* copy = addComponent(*o, c->typeInfo().create());
            copy->enabled_ = c->enabled_;
            maps.components[c.get()] = copy;
        }
        for (SceneObject* child : src.children_)
            if (!child->destroyed_) self(self, *child, o);
        return o;
    };
    SceneObject* root = cloneObjects(cloneObjects, original, nullptr);

    for (auto& [src, dst] : maps.components) {
        Component* s = const_cast<Component*>(src);
        src->typeInfo().forEachField([&](const FieldInfo& f) {
            CopyValue(*f.type, f.address(static_cast<void*>(dst)), f.address(static_cast<void*>(s)), maps);
        });
    }

    // The root has no parent yet, so this sets a world pose, and setParent is then told to keep
    // it. With keepLocalPose, setParent gets false and the copied local pose applies under the new
    // parent.
    if (!keepLocalPose) root->setPositionAndRotation(position, rotation);
    if (parent) {
        root->setParent(parent, !keepLocalPose);
    } else if (scene) {
        attachRoot(*root, *scene);
    }
    return root;
}

SceneObject* World::copy(const SceneObject& original, SceneObject* parent) {
    return copyTree(original, active_, parent, true, {}, {});
}

SceneObject* World::copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    return copyTree(original, active_, parent, false, position, rotation);
}

SceneObject* World::copyInto(const SceneObject& original, Scene* scene, SceneObject* parent) {
    return copyTree(original, scene, parent, true, {}, {});
}

// --- destroy --------------------------------------------------------------------------------------

void World::markDestroyed(SceneObject& object) {
    // Marks the whole subtree at once, so a later destroy of a descendant does nothing. The known
    // types are cleared because type lookups read them instead of the components.
    object.destroyed_ = true;
    object.componentTypes_.fill(nullptr);
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        c->updateTicking();
        if (c->routineCount_ > 0) routines_->stopAll(*c);
    }
    for (SceneObject* child : object.children_)
        markDestroyed(*child);
}

void World::renewHandle(SceneObject& object) {
    detail::g_objectSlots.release(object.handle_);
    object.handle_ = detail::g_objectSlots.acquire(&object);
}

// Null and repeated calls do nothing. A child destroyed before its parent is queued on its own and
// is also reached through the parent, which flushDestroyed allows for.
void World::destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    touchShape();
    markDestroyed(*object);
    destroyQueue_.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    touchShape();
    component->destroyed_ = true;
    SceneObject& object = *component->object_;
    for (size_t i = 0; i < object.components_.size(); ++i)
        if (object.components_[i].get() == component && i < SceneObject::kKnownTypes)
            object.componentTypes_[i] = nullptr;
    component->updateTicking();
    routines_->stopAll(*component);
    destroyedComponents_.push_back(component);
}

// Deleting the object also frees the components it owns, so their handles are released first. The
// tick lists and the index must no longer hold them by then.
void World::freeObject(SceneObject* object) {
    for (SceneObject* child : object->children_)
        freeObject(child);
    for (auto& c : object->components_) {
        releaseRoom(*c);
        detail::g_componentSlots.release(c->handle_);
    }
    detail::g_objectSlots.release(object->handle_);
    delete object;
}

// Repeats until both queues are empty, because onDisable and onDestroy may destroy more. Swapping
// the queues out first leaves such additions for the next pass.
void World::flushDestroyed() {
    while (!destroyQueue_.empty() || !destroyedComponents_.empty()) {
        touchShape();
        std::vector<SceneObject*> objects;
        std::vector<Component*> components;
        objects.swap(destroyQueue_);
        components.swap(destroyedComponents_);

        // Last moments first, while every part of the tree still exists.
        auto lastMoments = [](Component& c) {
            if (c.enabledInEffect_) {
                c.enabledInEffect_ = false;
                c.onDisable();
            }
            if (c.created_) {
                c.created_ = false;  // a component destroyed twice over hears it once
                c.onDestroy();
            }
        };
        for (Component* c : components)
            if (!c->object_->destroyed_) lastMoments(*c);
        auto objectMoments = [&](auto&& self, SceneObject& o) -> void {
            for (auto& c : o.components_)
                lastMoments(*c);
            for (SceneObject* child : o.children_)
                self(self, *child);
        };
        for (SceneObject* o : objects)
            objectMoments(objectMoments, *o);

        // These lists hold plain pointers, so destroyed components leave them before memory is
        // freed. The tick passes take their list's length once, so a flush must not happen in the
        // middle of one.
        auto gone = [](Component* c) { return c->destroyed_; };
        auto compact = [&](std::vector<Component*>& list) {
            list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
        };
        compact(tickList_);
        compact(lateTickList_);
        compact(fixedTickList_);
        for (auto& [type, list] : index_)
            compact(list);

        for (Component* c : components) {
            SceneObject* o = c->object_;
            if (o->destroyed_) continue;  // freed with its object below or in a later pass
            releaseRoom(*c);
            detail::g_componentSlots.release(c->handle_);
            auto& list = o->components_;
            for (size_t i = list.size(); i-- > 0;)
                if (list[i].get() == c) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    // The known types after it move up one, and the last takes the one that moved in.
                    auto& types = o->componentTypes_;
                    // Counting from 0, removing component 2 of 10 moves entries 3 to 7 down to 2
                    // to 6, and entry 7 is taken from the former component 8. With 8 components or
                    // fewer, the last entry becomes null.
                    for (size_t j = i; j + 1 < types.size(); ++j)
                        types[j] = types[j + 1];
                    types.back() = list.size() >= types.size() ? o->liveType(types.size() - 1) : nullptr;
                }
        }
        // One pass over each sibling list, however many of its objects go: removing them one by one
        // costs the square of their number when a large scene is thrown away.
        const std::unordered_set<SceneObject*> queued(objects.begin(), objects.end());
        // 500 objects under one parent yield the same list 500 times, so duplicates are dropped
        // and it is passed over once. A queued child also leaves the list of a queued parent here,
        // which keeps freeObject from freeing it twice.
        std::vector<std::vector<SceneObject*>*> lists;
        lists.reserve(objects.size());
        for (SceneObject* o : objects)
            lists.push_back(&o->siblings());
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        for (std::vector<SceneObject*>* list : lists)
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [&](SceneObject* o) { return queued.count(o) > 0; }),
                        list->end());
        for (SceneObject* o : objects) {
            o->parent_ = nullptr;
            freeObject(o);
        }
    }
}

// The flush comes first so that last moments run while scenes, routines and delayed calls still
// exist; starts and calls they queued are then dropped. The two standard scenes are made anew
// because the old ones go with scenes_.
void World::clear() {
    for (auto& scene : scenes_)
        for (SceneObject* root : std::vector<SceneObject*>(scene->roots_))
            destroy(root);
    flushDestroyed();
    routines_->clear();
    delayed_->clear();
    pendingStarts_.clear();
    scenes_.clear();
    roomKept_ = roomKeptTick_ = roomKeptLate_ = roomKeptFixed_ = 0;
    index_.clear();
    ++epoch_;
    touchShape();
    templates_ = &createScene("Templates");
    active_ = &createScene("Empty");
    active_->live_ = true;
}

// --- lookups --------------------------------------------------------------------------------------

namespace {
// The index also holds components of templates and of trees being built, which isLive keeps out.
// includeInactive concerns the object alone; a component that is itself disabled is found either
// way.
bool Findable(const Component& c, bool includeInactive) {
    const SceneObject& o = c.object();
    return !c.isDestroyed() && !o.isDestroyed() && o.isLive() && (includeInactive || o.activeInHierarchy());
}
}  // namespace

// Lists keep the order of adding, also through compaction, so the earliest added match is
// returned.
Component* World::findFirst(const TypeInfo& type, bool includeInactive) const {
    auto it = index_.find(&type);
    if (it == index_.end()) return nullptr;
    for (Component* c : it->second)
        if (Findable(*c, includeInactive)) return c;
    return nullptr;
}

void World::findAll(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const {
    auto it = index_.find(&type);
    if (it == index_.end()) return;
    for (Component* c : it->second)
        if (Findable(*c, includeInactive)) out.push_back(c);
}

std::vector<std::pair<std::string, int>> World::activeComponentCounts() const {
    std::vector<std::pair<std::string, int>> counts;
    for (auto& [type, list] : index_) {
        int n = 0;
        // Components are filed under their bases too, so the exact type is compared to count each
        // one once.
        for (Component* c : list)
            if (&c->typeInfo() == type && c->isActiveAndEnabled() && c->object().isLive()) ++n;
        if (n > 0) counts.emplace_back(type->name, n);
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

// --- ticks ----------------------------------------------------------------------------------------

void World::runStarts() {
    if (pendingStarts_.empty()) return;
    // The two lists trade places and are kept, so that components starting late (pooled objects used
    // for the first time) allocate no list.
    std::vector<Handle> starts = std::move(spareStarts_);
    starts.clear();
    starts.swap(pendingStarts_);
    for (Handle h : starts) {
        Component* c = Ref<Component>::fromHandle(h).get();
        if (!c) continue;
        // Cleared even when no start follows, so that the next enable can queue the component
        // again.
        c->startPending_ = false;
        if (c->started_ || c->destroyed_) continue;
        // Disabled again before its start: it starts when next enabled.
        if (!c->enabledInEffect_) continue;
        c->started_ = true;
        c->updateTicking();
        c->onStart();
    }
    starts.clear();
    spareStarts_ = std::move(starts);
}

void World::runFixedTicks(float step) {
    // The length is taken once, so components created by a fixedTick wait for the next pass.
    // Access is by index because new entries may move the list in memory. Destroyed components
    // stay listed until the flush and are skipped by their flags.
    const size_t n = fixedTickList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedTickList_[i];
        if (c->started_ && c->enabledInEffect_ && !c->destroyed_) c->fixedTick(step);
    }
}

void World::runTicks() {
    // Components created during this pass are not started yet, so they first tick next frame.
    const size_t n = tickList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = tickList_[i];
        if (c->ticking_) c->tick();
    }
}

void World::runLateTicks() {
    const size_t n = lateTickList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateTickList_[i];
        // Flags are read at each turn, so a component disabled by an earlier lateTick in this pass
        // is passed over.
        if (c->started_ && c->enabledInEffect_ && !c->destroyed_) c->lateTick();
    }
}

}  // namespace platform
