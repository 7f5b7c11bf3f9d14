/*
 * Shows and hides the top-level panels, each method setting just the panels it names and leaving
 * the others as they were. There is no record of a current screen: the active flags of the panel
 * objects are the only state. Switching between gameplay and planets also goes through the game
 * manager to ModeManager, so that the world and fog follow the panels.
 */
#include "core/UiMan.h"

#include "platform/reflect/TypeBuilder.h"

#include "core/GameManager.h"
#include "core/ModeManager.h"
#include "player/Player.h"

namespace game {

ORBIT_REGISTER(UiMan)

void UiMan::declare(platform::TypeBuilder<UiMan>& t) {
    t.field("MenuHud", &UiMan::MenuHud);
    t.field("InGameHud", &UiMan::InGameHud);
    t.field("SubInGameHud", &UiMan::SubInGameHud);
    t.field("GameOverHud", &UiMan::GameOverHud);
    t.field("SuccessHud", &UiMan::SuccessHud);
    t.field("FailHud", &UiMan::FailHud);
    t.field("BriefCaseHud", &UiMan::BriefCaseHud);
    t.field("HoverboardHud", &UiMan::HoverboardHud);
    t.field("ActiveHoverboardHud", &UiMan::ActiveHoverboardHud);
    t.field("GameplayHud", &UiMan::GameplayHud);
    t.field("PlanetsHud", &UiMan::PlanetsHud);
    t.field("LockerHud", &UiMan::LockerHud);
    t.op("OpenMenu", &UiMan::OpenMenu);
    t.op("PlayGame", &UiMan::PlayGame);
    t.op("GameOver", &UiMan::GameOver);
    t.op("OpenBriefCase", &UiMan::OpenBriefCase);
    t.op("OpenHoverBoard", &UiMan::OpenHoverBoard);
    t.op("OpenActiveHoverBoardHud", &UiMan::OpenActiveHoverBoardHud);
    t.op("OpenGameplay", &UiMan::OpenGameplay);
    t.op("OpenPlanets", &UiMan::OpenPlanets);
    t.op("OpenLocker", &UiMan::OpenLocker);
}

namespace {
// An unset panel is skipped, so a scene may leave out panels it does not use.
void Show(const platform::ObjectRef& panel, bool shown) {
    if (panel) panel->setActive(shown);
}
}  // namespace

// InGameHud stays on behind the menu; only its SubInGameHud part is hidden.
void UiMan::OpenMenu() {
    Show(MenuHud, true);
    Show(InGameHud, true);
    Show(SubInGameHud, false);
    Show(GameOverHud, false);
}

void UiMan::PlayGame() {
    Show(InGameHud, true);
    Show(SubInGameHud, true);
    Show(MenuHud, false);
    Show(GameOverHud, false);
}

// Exactly one of the two result panels is switched on, the other off. SubInGameHud keeps its own
// flag here.
void UiMan::GameOver(bool IsSuccess) {
    Show(GameOverHud, true);
    Show(MenuHud, false);
    Show(InGameHud, false);
    Show(SuccessHud, IsSuccess);
    Show(FailHud, !IsSuccess);
}

// This and the two hoverboard methods only open their panel; no method of this class closes it
// again.
void UiMan::OpenBriefCase() {
    Show(BriefCaseHud, true);
}
void UiMan::OpenHoverBoard() {
    Show(HoverboardHud, true);
}
void UiMan::OpenActiveHoverBoardHud() {
    Show(ActiveHoverboardHud, true);
}

// The panels switch first and do not depend on the manager: without one, only the world and fog
// stay unchanged.
void UiMan::OpenGameplay() {
    Show(GameplayHud, true);
    Show(PlanetsHud, false);
    if (GameManager* gm = GameManager::instance.get())
        if (ModeManager* mode = gm->modeManager.get()) mode->OpenGameplay();
}

void UiMan::OpenPlanets() {
    Show(PlanetsHud, true);
    Show(GameplayHud, false);
    if (GameManager* gm = GameManager::instance.get())
        if (ModeManager* mode = gm->modeManager.get()) mode->OpenPlanets();
}

// The rotation is set outright rather than added, so opening the locker twice leaves the player
// facing the same way.
void UiMan::OpenLocker() {
    Show(LockerHud, true);
    if (GameManager* gm = GameManager::instance.get())
        if (Player* player = gm->ThePlayer.get()) player->object().setEulerAngles({0, 180, 0});
}

}  // namespace game
