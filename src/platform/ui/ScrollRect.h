#pragma once

// A scroll view: dragging inside the viewport moves the content rectangle along the axes that scroll,
// it coasts on after release, and it springs back (elastic) or stops (clamped) at the content's edges.
// Content smaller than the viewport rests at its top or left edge. The viewport, which should carry
// a RectMask, is this object's own rectangle when unset.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };
ORBIT_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped)

class ScrollRect : public Component {
    ORBIT_COMPONENT(ScrollRect, Component)
public:
    static void declare(TypeBuilder<ScrollRect>& t);

    RectTransform* content() const;
    void setContent(RectTransform* content);
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    void setVertical(bool on) { vertical_ = on; }
    ScrollMovement movementType() const { return movement_; }
    void setMovementType(ScrollMovement m) { movement_ = m; }

    bool isDragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void stopMovement() { velocity_ = Vec2{0}; }

    // Driven by the event system.
    void beginDrag(const PointerEvent& event);
    void drag(const PointerEvent& event);
    void endDrag(const PointerEvent& event);

    void tick() override;
    void onDisable() override;

    // How far the content must move (in its anchored units) to rest inside the viewport.
    Vec2 overshoot() const;

private:
    Vec2 mask() const { return {horizontal_ ? 1.0f : 0.0f, vertical_ ? 1.0f : 0.0f}; }
    Vec2 pixelsToContentUnits(Vec2 pixels) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;  // seconds to spring back
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;  // velocity kept after one second

    bool dragging_ = false;
    Vec2 velocity_{0};
    Vec2 dragMoved_{0};  // since the last tick, for the release velocity
};

}  // namespace platform
