#pragma once

// Draws a mesh at its object's world pose while the object is active and the renderer enabled;
// cameras that do not see the object's layer skip it.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace platform {

class MeshRenderer : public Component {
    ORBIT_COMPONENT(MeshRenderer, Component)
public:
    static void declare(TypeBuilder<MeshRenderer>& t);

    void onEnable() override;
    void onDisable() override;

    // Materials
    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made from the shared one on first use (a plain
    // white one when there is none): changing it changes this renderer only.
    Material& material();
    // Assigning works like setSharedMaterial: a later material() copies it before changing it.
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }
    bool hasOwnMaterial() const { return ownsMaterial_; }
    // The material of a mesh part: part 0 uses the main material, part n the entry n - 1 of
    // partMaterials when it is set, else the main material too.
    const Material* materialForPart(size_t part) const;

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> partMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    int registrySlot_ = -1;
};

}  // namespace platform
