#pragma once

// The sun: light travelling along its object's forward axis. The renderer uses the first one that is
// enabled; shading wraps softly past the terminator and shadows come from a map that follows each
// camera's view.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class DirectionalLight : public Component {
    ORBIT_COMPONENT(DirectionalLight, Component)
public:
    static void declare(TypeBuilder<DirectionalLight>& t);

    void onEnable() override;
    void onDisable() override;

    static DirectionalLight* current();
    Vec3 direction() const;  // the way the light travels, unit length

    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 0.65f;
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0: shadows invisible, 1: shadowed surfaces get ambient light only

private:
    int registrySlot_ = -1;
};

}  // namespace platform
