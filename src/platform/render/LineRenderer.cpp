/*
 * Keeps a line's points and material and lists the line in the render registry while it is
 * enabled. The points are stored as given and converted to world space only when worldPoint() asks
 * for them.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/RenderRegistry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

ORBIT_REGISTER(LineRenderer)

void LineRenderer::declare(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points);
    t.field("width", &LineRenderer::width);
    t.field("color", &LineRenderer::color);
    t.field("material", &LineRenderer::material_);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("loop", &LineRenderer::loop);
    t.field("alignment", &LineRenderer::alignment);
}

void LineRenderer::onEnable() {
    RenderRegistry::instance().lines.add(this, registrySlot_);
}

void LineRenderer::onDisable() {
    RenderRegistry::instance().lines.remove(registrySlot_);
}

Vec3 LineRenderer::getPosition(int index) const {
    // An index out of range yields the origin, which a real point may equal too, so check
    // positionCount() to tell them apart.
    return index >= 0 && index < positionCount() ? points[static_cast<size_t>(index)] : Vec3{0};
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) points[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::worldPoint(size_t index) const {
    // The index is not checked here, unlike in getPosition(): it must be below points.size().
    return useWorldSpace ? points[index] : object().transformPoint(points[index]);
}

void LineRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& LineRenderer::material() {
    // Copies once, then returns the same object until setSharedMaterial() clears the flag. With no
    // material set, a default one is created, so the reference always has a target.
    if (!ownsMaterial_) {
        material_ = material_ ? material_->clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace platform
