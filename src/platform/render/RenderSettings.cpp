/*
 * Keeps the single set of scene-wide look values and lets a scene's Environment component
 * overwrite part of it when the component is created.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

ORBIT_REGISTER(Environment)

RenderSettings& RenderSettings::instance() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::reset() {
    instance() = RenderSettings{};
}

void Environment::declare(TypeBuilder<Environment>& t) {
    t.field("ambientColor", &Environment::ambientColor);
    t.field("fog", &Environment::fog);
    t.field("fogColor", &Environment::fogColor);
    t.field("fogStart", &Environment::fogStart);
    t.field("fogEnd", &Environment::fogEnd);
    t.field("shadows", &Environment::shadows);
    t.field("shadowDistance", &Environment::shadowDistance);
}

void Environment::onCreate() {
    apply();
}

// The shadow map size, sample count and instancing switch have no field in Environment, so they
// keep their present values. A new field needs a line both here and in declare().
void Environment::apply() const {
    RenderSettings& s = RenderSettings::instance();
    s.ambientColor = ambientColor;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.shadows = shadows;
    s.shadowDistance = shadowDistance;
}

}  // namespace platform
