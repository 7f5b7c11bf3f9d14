#pragma once

// A plant whose fruit a harvester pulls off one at a time. Growing it shows its whole model, once
// some fruit is gone the loose fruit, and used up its bare model with its collider off; the used-up
// flag is saved under a key made from its level, its sub-area and its place among its siblings.

#include "core/JuiceType.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class Harvester;

class Harvestable : public platform::Component {
    ORBIT_COMPONENT(Harvestable, platform::Component)
public:
    static void declare(platform::TypeBuilder<Harvestable>& t);

    // --- harvest
    // Hands the fruit nearest `_harvester`'s muzzle (within 100 units, the later of equals) to it;
    // the last fruit taken uses the plant up.
    void Harvest(Harvester* _harvester);

    // --- used-up state
    // Saves the plant as used up (1) or growing (0), then refreshes it.
    void Used();
    void ResetUsed();
    // Reads the saved state and shows it; until the player exists it retries every 0.5 s.
    void Refresh();
    // Every fruit of `OrigiParts` back on the plant at its rest pose, and the plant shown.
    void Reset_();
    // Data preparation: captures each fruit's rest pose and makes `Parts` the plant's full set.
    void SetUp();

    void onStart() override;

    std::vector<platform::ObjectRef> Parts;       // fruit still on the plant
    std::vector<platform::ObjectRef> OrigiParts;  // every fruit, in a fixed order
    platform::ObjectRef AimPoint;                 // where hoses and juice streams aim
    game::JuiceColor JuiceColor = game::JuiceColor::None;
    platform::ObjectRef SimpleObj;   // the whole plant, while no fruit has been taken
    platform::ObjectRef PartsObj;    // the loose fruit, once some has been taken
    platform::ObjectRef NotUsedObj;  // shown while growing
    platform::ObjectRef UsedObj;     // the bare plant
    std::string prefname;            // the plant's saved used-up flag (int)
    bool IsUsed = false;

private:
    // Whole model while every fruit is on, loose fruit otherwise.
    void ChooseModel();
    std::string ComposeKey() const;
};

// The used-up flag's key: level + "_" + sub-area + "_Harvestable" + child index inside a sub-area,
// level + "_Harvestable" + child index outside one (subArea < 0).
std::string HarvestableKey(int level, int subArea, int childIndex);

}  // namespace game
