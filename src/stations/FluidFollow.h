#pragma once

// The drops of a pour: while activated it sends a pooled drop every SpawnRate seconds from its own
// position along a hop to Finaltarget, in the material of the juice being poured.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class FluidFollow : public platform::Component {
    ORBIT_COMPONENT(FluidFollow, platform::Component)
public:
    static void declare(platform::TypeBuilder<FluidFollow>& t);

    void tick() override;

    std::vector<platform::ObjectRef> targets;  // the path; drops face the first one on the way
    float SpawnRate = 0.1f;                    // seconds between drops
    float timestamp = 0;                       // game clock of the next drop
    float MinDist = 1;                         // a drop ends within this of Finaltarget
    platform::Vec3 Finaltarget{0};
    float duration = 2;   // seconds: the time scale of a drop's hop
    float VectorArc = 0;  // units of lift per step of the hop
    bool Activated = false;
    platform::AssetPtr<platform::Material> TheMat;

private:
    std::vector<platform::Component*> renderers_;  // scratch: a drop's renderers, every drop
};

}  // namespace game
