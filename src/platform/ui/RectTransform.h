#pragma once

// The rectangle of an interface element, anchored in its parent's rectangle.
//
// The object's transform stays the truth about where the element is: its world position is the pixel
// position of the rectangle's pivot on a screen canvas, and its local position is in canvas units
// from the parent's pivot. The anchored position is the pivot's offset from the point the anchors mark
// in the parent, and the layout pass keeps it when the parent's rectangle changes (a new screen size),
// moving the object to match. Writing the transform directly (an icon flying to a counter, a panel
// sliding in) moves the anchored position along with it.
//
// On its first layout, an element whose object still sits at local (0, 0) takes its place from the
// anchored position written in its scene file; one already placed elsewhere (a copy made at a screen
// position) stays where it is.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <array>

namespace platform {

struct UiRect {
    Vec2 min{0};
    Vec2 size{0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
    ORBIT_COMPONENT(RectTransform, Component)
public:
    static void declare(TypeBuilder<RectTransform>& t);
    RectTransform();
    ~RectTransform() override;

    // Moves whenever an element or a canvas is made or freed anywhere: cached lookups of the parent
    // element are checked against it.
    static uint64_t structureEpoch();
    static void touchStructure();
    // Moves with every change to any element's rectangle or to the set of elements.
    static uint64_t layoutStamp();

    // Anchors: fractions of the parent's rectangle; min == max pins the element to a point.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a) { setAnchors(a, anchorMax_); }
    void setAnchorMax(Vec2 a) { setAnchors(anchorMin_, a); }
    void setAnchors(Vec2 min, Vec2 max);
    // The point the element is placed and turned by, as a fraction of its own rectangle.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    // Size beyond the span of the anchors: the whole size when both anchors meet.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // Moves the pivot to a point in the parent's local units; the anchored position follows.
    void placeAt(Vec2 localPosition);

    // Size in canvas units, and the rectangle around the pivot in the object's local units.
    Vec2 size() const;
    void setSize(Vec2 size);  // keeps the anchors, changes sizeDelta
    UiRect rect() const;

    // Corners in world space (pixels on a screen canvas): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners() const;
    // The pixel box around the corners on a screen canvas.
    UiRect screenRect() const;
    // A pixel position in the element's local units (its rectangle is rect()).
    Vec2 screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const;

    // The rectangle of the parent element; null at a canvas root or under an object that is none.
    RectTransform* parentRect() const;

    // Layout pass: places the object from the anchored position in the current parent rectangle.
    void applyLayout();

    void onCreate() override;

private:
    friend class LayoutGroup;  // tells an arrangement left as it was from one someone moved

    RectTransform* lookUpParentRect(const SceneObject* parent) const;
    Vec2 anchorOffset() const;  // where the anchors put the pivot, in the parent's local units
    // Size and anchor offset depend on every element above: worked out once for each state of the
    // interface's rectangles and hierarchy, not by walking to the root on every call.
    void refreshLayoutCache() const;
    void workOutLayout() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100};
    Vec2 anchoredPosition_{0};

    // What the last layout saw, to tell its own placement from a move made by someone else.
    bool placed_ = false;
    Vec2 placedLocal_{0};
    Vec2 placedOffset_{0};
    ObjectRef placedParent_;

    // The parent element as last looked up, for the object's parent at that time. A plain pointer:
    // freeing any element moves the epoch it is checked against.
    mutable const SceneObject* cachedParentObject_ = nullptr;
    mutable uint64_t cachedEpoch_ = 0;
    mutable RectTransform* cachedParentRect_ = nullptr;

    mutable uint64_t layoutStamp_ = 0;
    mutable uint64_t layoutParentVersion_ = 0;
    mutable Vec2 cachedSize_{0};
    mutable Vec2 cachedAnchorOffset_{0};
};

}  // namespace platform
