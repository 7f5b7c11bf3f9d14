/*
 * Ties a mesh to its materials and lists the renderer in the render registry while it is enabled.
 * Material changes go through a private copy, so other users of the shared material keep their
 * look.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

ORBIT_REGISTER(MeshRenderer)

void MeshRenderer::declare(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material_);
    t.field("partMaterials", &MeshRenderer::partMaterials);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::onEnable() {
    RenderRegistry::instance().meshes.add(this, registrySlot_);
}

void MeshRenderer::onDisable() {
    RenderRegistry::instance().meshes.remove(registrySlot_);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    // Only the main material is copied; the entries of partMaterials stay shared.
    if (!ownsMaterial_) {
        material_ = material_ ? material_->clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

const Material* MeshRenderer::materialForPart(size_t part) const {
    // Part 0 must be ruled out first, since part - 1 would wrap around. With one entry in
    // partMaterials, part 1 uses it and part 2 falls back. The result is null when the main
    // material is needed but not set.
    if (part > 0 && part - 1 < partMaterials.size() && partMaterials[part - 1])
        return partMaterials[part - 1].get();
    return material_.get();
}

}  // namespace platform
