/*
 * Turns each frame's pointer list into component callbacks, keeping one state per pointer id from
 * press to release. A press collects the elements under the pointer, topmost first, picks one
 * handler and remembers it with any scroll view above. Later frames feed that remembered joystick
 * or scroll view, wherever the pointer has gone. The release ends a drag, sends Up to the
 * remembered object, decides on a click and drops the references. Only a press that hits no
 * element reaches the world picker.
 */
#include "platform/ui/EventSystem.h"

#include "platform/app/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

namespace {

enum class Moment { Down, Up, Click };

// A joystick stops presses whatever its other components say, while a graphic does so only with
// raycastTarget set. Inactive or disabled components don't count.
bool StopsPresses(SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->typeInfo().isA(Joystick::staticType())) return true;
        if (c->typeInfo().isA(Graphic::staticType()) && static_cast<Graphic&>(*c).raycastTarget())
            return true;
    }
    return false;
}

// Climbs from the element itself, so a press on a label inside a button reaches the button. Null
// when no active component up to the root handles pointers.
SceneObject* Handler(SceneObject* element) {
    for (SceneObject* o = element; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->typeInfo().handlesPointer && c->isActiveAndEnabled()) return o;
    return nullptr;
}

bool IsJoystick(SceneObject* o) {
    auto* j = o ? o->getComponent<Joystick>() : nullptr;
    return j && j->isActiveAndEnabled();
}

// With a joystick area over a button, the loop passes the joystick and returns the button. With a
// plain panel over a button it stops at the panel and returns null.
SceneObject* ChooseTarget(const std::vector<SceneObject*>& hits) {
    for (SceneObject* hit : hits) {
        SceneObject* handler = Handler(hit);
        if (!IsJoystick(handler)) return handler;  // null: a plain panel, which swallows the press
    }
    // Reached when there were no hits or each of them led to a joystick; the topmost joystick then
    // takes the press.
    return hits.empty() ? nullptr : Handler(hits.front());
}

void Send(SceneObject* target, Moment moment, const PointerEvent& event) {
    if (!target) return;
    // Handles first: a moment may destroy components or the object itself.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : target->components())
        listeners.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        // Checked again before each call, because an earlier listener may have destroyed or
        // disabled this one.
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        switch (moment) {
            case Moment::Down:
                c->onPointerDown(event);
                break;
            case Moment::Up:
                c->onPointerUp(event);
                break;
            case Moment::Click:
                c->onPointerClick(event);
                break;
        }
    }
}

ScrollRect* ScrollAbove(SceneObject* element) {
    for (SceneObject* o = element; o; o = o->parent())
        if (auto* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::instance() {
    static EventSystem system;
    return system;
}

// Null without a main camera or when the ray meets no collider within range; layers outside the
// camera's culling mask are ignored.
SceneObject* EventSystem::pickWorld(Vec2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Camera::Ray ray = camera->screenPointToRay(screen);
    RaycastHit hit;
    if (!PhysicsWorld::instance().raycast(ray.origin, ray.direction, kWorldPickDistance, hit,
                                          camera->cullingMask))
        return nullptr;
    return &hit.object();
}

// Scales with pixel density, so the finger travel stays alike: a dpiScale of 2 gives 20 pixels.
float EventSystem::dragThreshold() const {
    return 10.0f * Screen::dpiScale();
}

std::vector<SceneObject*> EventSystem::raycast(Vec2 screen) const {
    std::vector<SceneObject*> hits;
    visitCanvases([&](const UiVisit& v) {
        // World-space canvases take no part here; an object in one can still be pressed through
        // the world picker if it has a collider.
        if (v.canvas->mode() != CanvasMode::ScreenSpace) return;
        // An element cut off by its clip rectangle can't be hit where it isn't drawn.
        if (v.clipped && !v.clip.contains(screen.x, screen.y)) return;
        if (!StopsPresses(*v.object)) return;
        auto* rt = v.object->getComponent<RectTransform>();
        if (rt && rt->containsScreenPoint(screen)) hits.push_back(v.object);
    });
    // Drawn last is on top.
    return {hits.rbegin(), hits.rend()};
}

bool EventSystem::isPointerOverUi(Vec2 screen) const {
    return !raycast(screen).empty();
}

// Reads what process last stored for the id, without a new raycast; an id not seen since the last
// reset gives false.
bool EventSystem::isPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUi;
}

SceneObject* EventSystem::pressTarget(Vec2 screen) const {
    return ChooseTarget(raycast(screen));
}

void EventSystem::process(const std::vector<UiPointer>& pointers) {
    for (const UiPointer& p : pointers) {
        PointerState& st = pointers_[p.id];
        const std::vector<SceneObject*> hits = raycast(p.position);
        // Updated for hovering pointers too, not just pressed ones.
        st.overUi = !hits.empty();
        // Built before a press resets the state, hence the choice: a new press starts at its own
        // position, other frames carry the stored one.
        PointerEvent event{p.id, p.position, p.pressed ? p.position : st.pressPosition, p.delta};

        if (p.pressed) {
            // Clears whatever an earlier press with this id left behind, so overUi has to be set
            // again.
            st = PointerState{};
            st.down = true;
            st.overUi = !hits.empty();
            st.pressPosition = p.position;
            SceneObject* target = ChooseTarget(hits);
            st.target = ObjectRef(target);
            // Searched from the topmost hit rather than the target, so a plain panel that swallows
            // the press can still drag the list it lies in.
            if (!IsJoystick(target) && !hits.empty()) st.scroll = Ref<ScrollRect>(ScrollAbove(hits.front()));
            if (target) {
                Send(target, Moment::Down, event);
            } else if (hits.empty() && worldPicker_) {
                SceneObject* picked = worldPicker_(p.position);
                st.world = ObjectRef(picked);
                Send(picked, Moment::Down, event);
            }
        } else if (st.down && p.held) {
            if (auto* joystick = st.target ? st.target->getComponent<Joystick>() : nullptr)
                joystick->pointerMoved(event);
            ScrollRect* scroll = st.scroll.get();
            // The distance is from the press position, not from the last frame, so slow movement
            // adds up. Once dragging is set it stays set, even if the pointer comes back.
            if (scroll && !st.dragging && math::Distance(p.position, st.pressPosition) > dragThreshold()) {
                st.dragging = true;
                scroll->beginDrag(event);
            }
            // The frame that crosses the threshold gets beginDrag and drag both.
            if (scroll && st.dragging) scroll->drag(event);
        }

        // Separate from the branches above, so a press and release reported in the same frame give
        // Down, Up and possibly Click. A release without a press is ignored.
        if (p.released && st.down) {
            st.down = false;
            if (ScrollRect* scroll = st.scroll.get(); scroll && st.dragging) scroll->endDrag(event);
            if (SceneObject* target = st.target.get()) {
                Send(target, Moment::Up, event);
                // A click needs the release point to resolve to the same handler, not the same
                // element: pressing a button's label and releasing on its edge counts.
                if (!st.dragging && !target->isDestroyed() && ChooseTarget(hits) == target)
                    Send(target, Moment::Click, event);
            }
            if (SceneObject* pressed = st.world.get()) {
                Send(pressed, Moment::Up, event);
                // The world is picked again at the release point, and an element now covering it
                // prevents the click. Drag distance plays no part.
                if (hits.empty() && worldPicker_ && !pressed->isDestroyed() &&
                    worldPicker_(p.position) == pressed)
                    Send(pressed, Moment::Click, event);
            }
            st.target.reset();
            st.world.reset();
            st.scroll.reset();
            st.dragging = false;
        }
    }
}

}  // namespace platform
