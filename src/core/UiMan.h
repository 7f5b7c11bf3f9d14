#pragma once

// Switches the top-level screen panels on and off. A panel is an object: showing it is activating it.

#include "platform/scene/Component.h"

namespace game {

class UiMan : public platform::Component {
    ORBIT_COMPONENT(UiMan, platform::Component)
public:
    static void declare(platform::TypeBuilder<UiMan>& t);

    void OpenMenu();
    void PlayGame();
    void GameOver(bool IsSuccess);
    void OpenBriefCase();
    void OpenHoverBoard();
    void OpenActiveHoverBoardHud();
    void OpenGameplay();
    void OpenPlanets();
    void OpenLocker();

    platform::ObjectRef MenuHud;
    platform::ObjectRef InGameHud;
    platform::ObjectRef SubInGameHud;
    platform::ObjectRef GameOverHud;
    platform::ObjectRef SuccessHud;
    platform::ObjectRef FailHud;
    platform::ObjectRef BriefCaseHud;
    platform::ObjectRef HoverboardHud;
    platform::ObjectRef ActiveHoverboardHud;
    platform::ObjectRef GameplayHud;
    platform::ObjectRef PlanetsHud;
    platform::ObjectRef LockerHud;
};

}  // namespace game
