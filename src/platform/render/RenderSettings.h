#pragma once

// Scene-wide look: ambient light, fog and shadow range. The game switches fog on and off here at
// run time; an Environment component in a scene sets all of it when the scene starts.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

struct RenderSettings {
    static RenderSettings& instance();
    // Back to the defaults below (tests, scene changes without an Environment).
    static void reset();

    Color ambientColor{0.5f, 0.52f, 0.58f, 1};  // light from the sky; the ground side gets 60% of it
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStart = 30;        // world units from the camera: fog begins
    float fogEnd = 80;          // fully fogged
    bool shadows = true;        // off skips every shadow map
    float shadowDistance = 40;  // shadows are drawn this far from the camera
    int shadowMapSize = 2048;
    int msaaSamples = 4;  // of the screen frame
    // Copies of one mesh part with one look go in one draw call; off, each is drawn alone (the same
    // picture, for comparison).
    bool instancing = true;
};

class Environment : public Component {
    ORBIT_COMPONENT(Environment, Component)
public:
    static void declare(TypeBuilder<Environment>& t);

    // Copies the fields into RenderSettings once, when the scene starts; later changes to
    // RenderSettings (fog switched off by the game) stay.
    void onCreate() override;
    void apply() const;

    Color ambientColor = RenderSettings{}.ambientColor;
    bool fog = RenderSettings{}.fog;
    Color fogColor = RenderSettings{}.fogColor;
    float fogStart = RenderSettings{}.fogStart;
    float fogEnd = RenderSettings{}.fogEnd;
    bool shadows = RenderSettings{}.shadows;
    float shadowDistance = RenderSettings{}.shadowDistance;
};

}  // namespace platform
