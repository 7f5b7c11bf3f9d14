/*
 * Describes a material's fields for loading and builds or copies materials in code. A copy takes
 * over the current field values, and later changes to either one leave the other alone.
 */
#include "platform/render/Material.h"

#include "platform/data/RecordAsset.h"
#include "platform/log/Log.h"

namespace platform {

ORBIT_REGISTER_ASSET(Material)
// Scene files name a material file ("Materials/Floor") or write its fields in place.
ORBIT_RECORD_ASSET(Material)

void Material::declare(RecordBuilder<Material>& r) {
    r.field("color", &Material::color);
    r.field("pattern", &Material::pattern);
    r.field("patternColor", &Material::patternColor);
    r.field("textureScale", &Material::textureScale);
    r.field("textureOffset", &Material::textureOffset);
    r.field("transparent", &Material::transparent);
    r.field("unlit", &Material::unlit);
}

std::shared_ptr<Material> Material::create(Color color, TexturePattern pattern) {
    auto m = std::make_shared<Material>(color);
    m->pattern = pattern;
    return m;
}

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    // "Materials/Floor" becomes "Materials/Floor (instance)", and copying that copy adds the
    // suffix again. A material without a path stays without one.
    copy->path = path.empty() ? std::string() : path + " (instance)";
    return copy;
}

bool Material::setTextureOffset(std::string_view property, Vec2 offset) {
    if (property != kMainTexture) {
        // The name is checked before anything is written, so a wrong one leaves the old offset in
        // place.
        Log::error("Material " + path + " has no texture property " + std::string(property));
        return false;
    }
    textureOffset = offset;
    return true;
}

}  // namespace platform
