#pragma once

// What images and texts share: a colour, whether presses stop on it, and the triangles it draws.
// Disabling the component hides it; deactivating its object hides it and its children.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;
class UiMesh;

class Graphic : public Component {
    ORBIT_COMPONENT(Graphic, Component)
public:
    static void declare(TypeBuilder<Graphic>& t);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Presses over it stop here (and go to the nearest element above that handles them).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplied into the colour when drawn: a button tints its graphic while pressed or disabled.
    Color tint() const { return tint_; }
    void setTint(Color t) { tint_ = t; }
    Color drawnColor() const;

    RectTransform* rectTransform() const;

    // Appends its triangles, in the object's local units, for the canvas to draw.
    virtual void build(UiMesh& out) = 0;

protected:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    Color tint_{1, 1, 1, 1};
};

}  // namespace platform
