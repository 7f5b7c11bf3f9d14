#pragma once

// On the root of a level (one cafe): the product of its plants, its number (the prefix of the level's
// saved keys), its icon, its plants and its tank, and the active sub-area number read at start.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace game {

class Harvestable;
class Tank;

class Level : public platform::Component {
    ORBIT_COMPONENT(Level, platform::Component)
public:
    static void declare(platform::TypeBuilder<Level>& t);

    // Collects every plant under the level's root.
    void SetUp();

    // Announces an area of this cafe that has just opened on the game's new-area panel, which the
    // level's own wiring cannot name (it lives in the game scene).
    void ShowNewArea(platform::AssetPtr<platform::Sprite> TheIcon);

    // Reads the active sub-area number (0 when never written) and logs it.
    void onStart() override;

    JuiceColor TheJuiceType = JuiceColor::WaterMellon;
    int WhichLevel = 0;
    platform::AssetPtr<platform::Sprite> TheIcon;
    std::vector<platform::Ref<Harvestable>> harvestables;
    platform::Ref<Tank> OffloadTank;
    int ActiveSubArea = 0;
};

}  // namespace game
