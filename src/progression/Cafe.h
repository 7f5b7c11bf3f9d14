#pragma once

// One cafe on a planet of the planet screen: one level. It shows whether it is bought, its rating
// stars, its income multiplier and the cash it earns while the player is elsewhere, and is bought
// with its own spending point. A released tap on it selects it on its planet.

#include "core/JuiceType.h"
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

class JuiceSign;
class Planet;
class PlanetsManager;
class SpendMoney;

class Cafe : public platform::Component {
    ORBIT_COMPONENT(Cafe, platform::Component)
public:
    static void declare(platform::TypeBuilder<Cafe>& t);

    void SetUp(int Which);
    void Refresh();
    void SaveCash();
    void SetType(JuiceColor thetype);
    void Unlock();

    void onEnable() override;
    void tick() override;
    void onPointerUp(const platform::PointerEvent& event) override;

    platform::ObjectRef ForwardPos;  // in front of the cafe; the planet turns by it
    platform::ObjectRef UnlockedObj;
    platform::ObjectRef LockedObj;
    bool IsUnlocked = false;
    platform::Ref<SpendMoney> spendmoney;  // the price
    platform::Ref<platform::MeshRenderer> CafeMesh;
    platform::AssetPtr<platform::Material> LockedMat;
    platform::AssetPtr<platform::Material> UnlockedMat;
    platform::Ref<JuiceSign> thesign;
    int TheLevel = 0;                              // level index, set by SetUp
    std::string prefname;                          // the bought key, set by SetUp
    std::vector<platform::ObjectRef> RatingStars;  // each has a renderer below it
    platform::AssetPtr<platform::Material> StarOnMat;
    platform::AssetPtr<platform::Material> StarOffMat;
    bool init = false;
    platform::Ref<platform::Text> OfflineCashText;
    float offlinecash = 0;  // cash earned while away, growing live
    float rating = 0;
    platform::Ref<platform::Text> IncomeText;
    platform::Ref<Planet> ThePlanet;

    // The planet screen that set the cafe up; it hears of every purchase. Not scene data.
    platform::Ref<PlanetsManager> manager;

private:
    void ShowEarnings();
};

}  // namespace game
