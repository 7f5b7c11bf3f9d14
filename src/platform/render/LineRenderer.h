#pragma once

// A strip through a list of points (floor arrows, guide lines): a band of `width` that turns to
// face the camera, or lies flat facing up. Texture u runs 0..1 along the whole line and v 0..1
// across it, so a material pattern (Chevrons) with a texture scale repeats along its length.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace platform {

enum class LineAlignment {
    View,  // faces the camera
    Flat,  // lies in the horizontal plane, facing up
};
ORBIT_ENUM(LineAlignment, View, Flat)

class LineRenderer : public Component {
    ORBIT_COMPONENT(LineRenderer, Component)
public:
    static void declare(TypeBuilder<LineRenderer>& t);

    void onEnable() override;
    void onDisable() override;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int count) { points.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    Vec3 getPosition(int index) const;
    void setPosition(int index, Vec3 position);  // out of range: ignored
    void setPositions(std::vector<Vec3> positions) { points = std::move(positions); }
    // The points in world space (useWorldSpace off: taken through the object's transform).
    Vec3 worldPoint(size_t index) const;

    // Materials, as on MeshRenderer: the shared one, and this line's own copy. Lines are unlit.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    Material& material();

    std::vector<Vec3> points;
    float width = 0.2f;
    Color color;  // multiplies the material colour
    bool useWorldSpace = true;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;

private:
    std::shared_ptr<Material> material_;  // null: the plain colour
    bool ownsMaterial_ = false;
    int registrySlot_ = -1;
};

}  // namespace platform
