/*
 * Switches between two views by toggling the gameplay root and the global fog flag; PlanetsWorld
 * is exposed as a field but neither switch touches it.
 */
#include "core/ModeManager.h"

#include "platform/reflect/TypeBuilder.h"

#include "core/GameManager.h"
#include "platform/render/RenderSettings.h"

namespace game {

ORBIT_REGISTER(ModeManager)

void ModeManager::declare(platform::TypeBuilder<ModeManager>& t) {
    t.field("PlanetsWorld", &ModeManager::PlanetsWorld);
    t.field("GameplayWorld", &ModeManager::GameplayWorld);
    t.op("OpenGameplay", &ModeManager::OpenGameplay);
    t.op("OpenPlanets", &ModeManager::OpenPlanets);
}

// The fog changes even when GameplayWorld is unset, so the two settings do not depend on each
// other.
void ModeManager::OpenGameplay() {
    if (GameplayWorld) GameplayWorld->setActive(true);
    platform::RenderSettings::instance().fog = false;
}

void ModeManager::OpenPlanets() {
    if (GameplayWorld) GameplayWorld->setActive(false);
    platform::RenderSettings::instance().fog = true;
}

}  // namespace game
