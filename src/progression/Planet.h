#pragma once

// One planet of the planet screen. It spins idly, or turns to present its selected cafe, hanging
// under two holders it makes at start: "Main", which a drag turns, and "LookHelper", which turns it
// toward the selection. A locked planet ignores selection.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace platform {
class MeshRenderer;
class Text;
}  // namespace platform

namespace game {

class Cafe;

class Planet : public platform::Component {
    ORBIT_COMPONENT(Planet, platform::Component)
public:
    static void declare(platform::TypeBuilder<Planet>& t);

    void Refresh();
    void Unlock();
    void SetActiveCafe(Cafe* Which);
    // Repeats SetActiveCafe with the current selection, once the holders exist.
    void Delay();

    void onStart() override;
    void tick() override;

    float RotSpeed = 5;              // idle spin, degrees per second
    platform::Vec3 Dir{0, 1, 0};     // idle spin axis, in the planet's own space
    platform::Ref<Cafe> ActiveCafe;  // the selected cafe, or none
    std::vector<platform::Ref<Cafe>> cafees;
    bool rotset = false;
    platform::Quat rotation{1, 0, 0, 0};  // from the centre toward the selected cafe
    platform::ObjectRef LookHelper;
    platform::ObjectRef MainHolder;
    platform::ObjectRef LockedObj;
    bool IsUnlocked = false;
    platform::AssetPtr<platform::Material> LockedMat;
    platform::AssetPtr<platform::Material> UnlockedMat;
    platform::Ref<platform::MeshRenderer> PlanetModel;
    std::string prefname = "Planet_0";
    platform::Ref<platform::Text> LockText;
    int TargetCount = 5;  // bought cafes that open the planet; also names its unlock event
};

}  // namespace game
