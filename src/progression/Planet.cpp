/*
 * Keeps one planet's lock state, look and pose. Start builds the two holders and ends in Refresh,
 * which merges the stored unlock with IsUnlocked; Unlock stores it and refreshes again.
 * SetActiveCafe aims LookHelper at the chosen cafe and hangs the planet under it, and tick then
 * eases the helper round, or spins the planet while nothing is chosen. Selection needs the
 * holders, so an early one is repeated through Delay.
 */
#include "progression/Planet.h"

#include "core/GameManager.h"
#include "core/ModeManager.h"
#include "platform/math/Math.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "progression/Cafe.h"
#include "services/Analytics_Man.h"

namespace game {

ORBIT_REGISTER(Planet)

void Planet::declare(platform::TypeBuilder<Planet>& t) {
    t.field("RotSpeed", &Planet::RotSpeed);
    t.field("Dir", &Planet::Dir);
    t.field("ActiveCafe", &Planet::ActiveCafe);
    t.field("cafees", &Planet::cafees);
    t.field("rotset", &Planet::rotset);
    t.field("rotation", &Planet::rotation);
    t.field("LookHelper", &Planet::LookHelper);
    t.field("MainHolder", &Planet::MainHolder);
    t.field("LockedObj", &Planet::LockedObj);
    t.field("IsUnlocked", &Planet::IsUnlocked);
    t.field("LockedMat", &Planet::LockedMat);
    t.field("UnlockedMat", &Planet::UnlockedMat);
    t.field("PlanetModel", &Planet::PlanetModel);
    t.field("prefname", &Planet::prefname);
    t.field("LockText", &Planet::LockText);
    t.field("TargetCount", &Planet::TargetCount);
    t.op("Refresh", &Planet::Refresh);
    t.op("Unlock", &Planet::Unlock);
    t.op("SetActiveCafe", &Planet::SetActiveCafe);
    t.op("Delay", &Planet::Delay);
}

void Planet::onStart() {
    platform::World& world = platform::World::instance();
    GameManager* gm = GameManager::instance.get();
    ModeManager* modes = gm ? gm->modeManager.get() : nullptr;
    platform::SceneObject* root =
        modes && modes->PlanetsWorld ? modes->PlanetsWorld.get() : object().parent();
    // Both holders are placed at the planet's centre, so turning either spins the planet in place
    // instead of swinging it round.
    const platform::Vec3 centre = object().position();
    platform::SceneObject* main = world.createObject("Main", root);
    main->setPosition(centre);
    object().setParent(main);
    platform::SceneObject* helper = world.createObject("LookHelper", main);
    helper->setPosition(centre);
    MainHolder = main;
    LookHelper = helper;
    Refresh();
}

void Planet::Refresh() {
    // Either source is enough, and the flag is only raised here, so a planet marked unlocked is
    // never locked again by a refresh.
    const bool unlocked = platform::Prefs::getInt(prefname) == 1 || IsUnlocked;
    if (LockedObj) LockedObj->setActive(!unlocked);
    if (platform::MeshRenderer* model = PlanetModel.get()) {
        const auto& material = unlocked ? UnlockedMat : LockedMat;
        if (material) model->setSharedMaterial(material);
    }
    if (unlocked) IsUnlocked = true;
}

void Planet::Unlock() {
    IsUnlocked = true;
    platform::Prefs::setInt(prefname, 1);
    Refresh();
    GameManager* gm = GameManager::instance.get();
    if (Analytics_Man* analytics = gm ? gm->analytics_Man.get() : nullptr)
        analytics->Progression(2, "PlanetUnlock_" + std::to_string(TargetCount));
}

void Planet::SetActiveCafe(Cafe* Which) {
    // A locked planet leaves before anything changes, so this also ignores a call that clears the
    // selection.
    if (!IsUnlocked) return;
    ActiveCafe = Which;
    rotset = false;
    if (!Which) return;
    platform::SceneObject* main = MainHolder.get();
    platform::SceneObject* helper = LookHelper.get();
    if (!main || !helper) {
        // The holders are made at start; a selection before that is tried again.
        invokeLater("Delay", 0.1f);
        return;
    }
    // The planet leaves the helper while the helper is aimed, so that it does not turn along; hung
    // back at the end, it follows the helper's easing.
    object().setParent(main);
    if (Which->ForwardPos) helper->lookAt(Which->ForwardPos->position());
    // Turned half round about the cafe's own up, the helper's up ends on the cafe's front, so the
    // cafe faces the viewer once the helper stands upright.
    helper->setParent(&Which->object());
    const platform::Vec3 euler = helper->localEulerAngles();
    helper->setLocalEulerAngles({euler.x, 180, euler.z});
    helper->setParent(main);
    object().setParent(helper);
}

void Planet::Delay() {
    // The cafe is read now, so a selection changed or cleared during the wait wins.
    SetActiveCafe(ActiveCafe.get());
}

void Planet::tick() {
    const float dt = platform::Time::deltaTime();
    Cafe* cafe = ActiveCafe.get();
    platform::SceneObject* helper = LookHelper.get();
    if (cafe && helper) {
        if (!rotset) {
            rotation = platform::math::LookRotation(cafe->object().position() - object().position());
            rotset = true;
        }
        // The world rotation is set, so the cafe ends up facing the same way however far Main was
        // dragged. At a dt of 0.02 each step covers a tenth of the turn left.
        helper->setRotation(
            platform::math::Slerp(helper->rotation(), platform::math::Euler(-90, 0, 0), dt * 5));
        return;
    }
    rotset = false;
    // A selected cafe with no helper yet holds the planet still.
    if (!cafe) object().rotate(Dir, RotSpeed * dt, platform::Space::Self);
}

}  // namespace game
