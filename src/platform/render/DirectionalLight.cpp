/*
 * Keeps enabled lights in the shared render registry and picks one of them as the current light,
 * whose forward axis gives the light's direction.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/render/RenderRegistry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

ORBIT_REGISTER(DirectionalLight)

void DirectionalLight::declare(TypeBuilder<DirectionalLight>& t) {
    t.field("color", &DirectionalLight::color);
    t.field("intensity", &DirectionalLight::intensity);
    t.field("shadows", &DirectionalLight::shadows);
    t.field("shadowStrength", &DirectionalLight::shadowStrength);
}

void DirectionalLight::onEnable() {
    RenderRegistry::instance().lights.add(this, registrySlot_);
}

void DirectionalLight::onDisable() {
    // The slot is all that remove is given, so it must be the one used with add in onEnable.
    RenderRegistry::instance().lights.remove(registrySlot_);
}

DirectionalLight* DirectionalLight::current() {
    const auto& lights = RenderRegistry::instance().lights;
    DirectionalLight* best = nullptr;
    uint64_t bestSeq = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        // The lowest sequence number wins whatever the slot order; with no lights enabled, best
        // stays null.
        if (!best || lights.sequence(i) < bestSeq) {
            best = lights[i];
            bestSeq = lights.sequence(i);
        }
    }
    return best;
}

Vec3 DirectionalLight::direction() const {
    return math::Normalized(object().forward());
}

}  // namespace platform
