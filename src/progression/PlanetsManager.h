#pragma once

// The planet screen: one planet shown at a time behind next and previous buttons, dragged to turn;
// a selected cafe brings up its own controls, a hold on the unlock button pours cash into a locked
// cafe's price, and the play button travels to an unlocked cafe. A locked planet opens once as many
// cafes are bought as its TargetCount.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Cafe;
class Planet;

class PlanetsManager : public platform::Component {
    ORBIT_COMPONENT(PlanetsManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<PlanetsManager>& t);

    void SetActivePlanet(Planet* Which);
    void RefreshPlanets();
    void NextWorld();
    void PrevWorld();
    void Unlock(bool ispressed);
    void SpawnLevel();
    void RemoveActiveCafe();
    void RefreshCafes();
    int GetUnockedCount() const;
    bool IsPointerOverUIObjectPos(platform::Vec2 ThePos) const;
    // Opens every locked planet whose TargetCount the bought cafes have reached.
    void UnlockPlanetsByCount();

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void tick() override;

    platform::Ref<Planet> ActivePlanet;
    std::vector<platform::Ref<Planet>> planets;  // in screen order
    int active = 0;
    platform::ObjectRef NextBtn;
    platform::ObjectRef PrevBtn;
    platform::ObjectRef PlanetUiHolder;  // shown while no cafe is selected
    platform::ObjectRef CafeUiHolder;    // shown while a cafe is selected
    float TouchspeedX = 0.1f;
    platform::Vec3 CamRotOffset{0};
    float LookTimestamp = 0;
    float RotateSpeed = 5;
    platform::ObjectRef UnlockedObj;  // controls for an unlocked selected cafe
    platform::ObjectRef LockedObj;    // controls for a locked selected cafe
    bool isunlocking = false;         // the unlock button is held
    platform::ObjectRef PlanetWorld;
    std::vector<platform::Ref<Cafe>> cafes;  // cafe i is level i
    platform::ObjectRef claimofflinecashbtn;
    // Units in front of the main camera at which the planets world is put each time the screen
    // opens, since the follow camera stays where the player left the cafe. The world is shown only
    // while the screen is open.
    float WorldDistance = 19;
    // Hidden while the screen is open and shown again as it closes: the gameplay joystick's area
    // would take the taps and drags meant for the planets.
    std::vector<platform::ObjectRef> HideWhileOpen;

private:
    void Drag(platform::SceneObject& holder);
    void PlaceWorld();
    // The planet of the stored cafe, or of the nearest valid one when the index is out of range.
    Planet* StoredPlanet() const;

    std::vector<platform::ObjectRef> hidden_;
};

}  // namespace game
