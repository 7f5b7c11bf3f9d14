#pragma once

// A plant whose fruit a harvester pulls off: the fruit left on it, whether it is used up, and its
// regrowth.

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class Harvestable : public platform::Component {
    ORBIT_COMPONENT(Harvestable, platform::Component)
public:
    static void declare(platform::TypeBuilder<Harvestable>& t);

    // Regrows the plant: 0 (growing) is saved under `prefname`, every fruit is back and it is no
    // longer used up.
    void ResetUsed();
    // Every fruit of `OrigiParts` back on the plant at its rest pose, and the plant shown.
    void Reset_();
    // Data preparation: captures each fruit's rest pose and makes `Parts` the plant's full set.
    void SetUp();

    std::vector<platform::ObjectRef> Parts;       // fruit still on the plant
    std::vector<platform::ObjectRef> OrigiParts;  // every fruit, in a fixed order
    std::string prefname;                         // the plant's saved used-up flag (int)
    bool IsUsed = false;
};

// The used-up flag's key: level + "_" + sub-area + "_Harvestable" + child index inside a sub-area,
// level + "_Harvestable" + child index outside one (subArea < 0).
std::string HarvestableKey(int level, int subArea, int childIndex);

}  // namespace game
