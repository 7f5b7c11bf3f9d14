/*
 * Moves a content rectangle under a viewport from pointer drags, and keeps it moving after
 * release. A drag shifts the content at once and adds the step to a running total; the next tick
 * turns that total into a smoothed velocity, which later ticks spend on coasting once the drag has
 * ended. Edges are not stored: dragging and ticking ask for the current overshoot, and the
 * movement type decides whether it resists, springs back, clamps or is ignored.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

ORBIT_REGISTER(ScrollRect)

void ScrollRect::declare(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content_);
    t.field("viewport", &ScrollRect::viewport_);
    t.field("horizontal", &ScrollRect::horizontal_);
    t.field("vertical", &ScrollRect::vertical_);
    t.field("movementType", &ScrollRect::movement_);
    t.field("elasticity", &ScrollRect::elasticity_);
    t.field("inertia", &ScrollRect::inertia_);
    t.field("decelerationRate", &ScrollRect::decelerationRate_);
}

RectTransform* ScrollRect::content() const {
    return content_.get();
}
void ScrollRect::setContent(RectTransform* content) {
    content_ = Ref<RectTransform>(content);
}
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return getComponent<RectTransform>();
}
void ScrollRect::setViewport(RectTransform* viewport) {
    viewport_ = Ref<RectTransform>(viewport);
}

// Divides by the scale of the content's parent, since the anchored position is counted in the
// parent's space: 30 pixels under a scale of 2 are 15 units. A zero scale gives 0 instead of a
// division by zero.
Vec2 ScrollRect::pixelsToContentUnits(Vec2 pixels) const {
    const RectTransform* c = content();
    const SceneObject* parent = c ? c->object().parent() : nullptr;
    const Vec3 scale = parent ? parent->lossyScale() : Vec3{1};
    return {scale.x != 0 ? pixels.x / scale.x : 0, scale.y != 0 ? pixels.y / scale.y : 0};
}

Vec2 ScrollRect::overshoot() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return Vec2{0};
    const UiRect view = v->screenRect();
    const UiRect box = c->screenRect();
    Vec2 move{0};
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = box.min[axis], hi = box.max()[axis];
        const float vlo = view.min[axis], vhi = view.max()[axis];
        if (hi - lo <= vhi - vlo) {
            // Short content rests at the top, or at the left.
            move[axis] = axis == 1 ? vhi - hi : vlo - lo;
        } else if (lo > vlo) {
            // A gap has opened before the content's low edge: lo 20 against vlo 0 gives -20, a
            // move back.
            move[axis] = vlo - lo;
        } else if (hi < vhi) {
            move[axis] = vhi - hi;
        }
    }
    return pixelsToContentUnits(move) * mask();
}

void ScrollRect::beginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = Vec2{0};
    dragMoved_ = Vec2{0};
}

void ScrollRect::drag(const PointerEvent& event) {
    RectTransform* c = content();
    if (!dragging_ || !c) return;
    Vec2 step = pixelsToContentUnits(event.delta) * mask();
    if (movement_ == ScrollMovement::Elastic) {
        // Past an edge the content follows the finger less and less.
        const Vec2 over = overshoot();
        // Overshoot points back towards rest, so a step of the opposite sign leads further out and
        // is cut, 10 units to 3.5. Steps back inwards keep full speed.
        for (int axis = 0; axis < 2; ++axis)
            if (over[axis] != 0 && (step[axis] > 0) == (over[axis] < 0)) step[axis] *= 0.35f;
    }
    c->setAnchoredPosition(c->anchoredPosition() + step);
    if (movement_ == ScrollMovement::Clamped) c->setAnchoredPosition(c->anchoredPosition() + overshoot());
    dragMoved_ += step;
}

void ScrollRect::endDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia_) velocity_ = Vec2{0};
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = Vec2{0};
}

void ScrollRect::tick() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    // A finger held still adds nothing to the total, so the velocity fades before release and the
    // content does not coast.
    if (dragging_) {
        // Smoothed over a few frames so that the last jitter before lifting does not decide the coast.
        velocity_ = math::Lerp(velocity_, dragMoved_ / dt, dt * 10);
        dragMoved_ = Vec2{0};
        return;
    }
    Vec2 pos = c->anchoredPosition();
    const Vec2 over = overshoot();
    for (int axis = 0; axis < 2; ++axis) {
        if (movement_ == ScrollMovement::Elastic && over[axis] != 0) {
            // Springs back, settling within about the elasticity time.
            const float k = 1 - std::exp(-dt * 4 / std::max(elasticity_, 1e-3f));
            // The exponential alone would never quite arrive, so the last half unit is taken in
            // one step.
            pos[axis] += std::abs(over[axis]) < 0.5f ? over[axis] : over[axis] * k;
            velocity_[axis] = 0;
        } else if (inertia_) {
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
            // speed of 1000 is 135 after one second.
            velocity_[axis] *= std::pow(decelerationRate_, dt);
            if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
            pos[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    c->setAnchoredPosition(pos);
    if (movement_ == ScrollMovement::Clamped) c->setAnchoredPosition(c->anchoredPosition() + overshoot());
}

}  // namespace platform
