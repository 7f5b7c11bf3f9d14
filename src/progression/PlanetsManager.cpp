/*
 * Drives the planet screen. Opening it places the world before the camera and hides the listed
 * objects; each tick then matches buttons and controls to the shown planet and its selected cafe,
 * or lets a drag turn the planet while none is selected. ActivePlanet and active change together
 * in SetActivePlanet, which also drops the cafe selection. That selection lives in the planet and
 * is read afresh each tick. A cafe's place in the list serves as its level number, so the list
 * order must match the levels.
 */
#include "progression/PlanetsManager.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UiMan.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/system/Platform.h"
#include "platform/time/Clock.h"
#include "platform/ui/EventSystem.h"
#include "progression/Cafe.h"
#include "progression/Level.h"
#include "progression/LevelManager.h"
#include "progression/Planet.h"
#include "progression/SpendMoney.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(PlanetsManager)

void PlanetsManager::declare(platform::TypeBuilder<PlanetsManager>& t) {
    t.field("ActivePlanet", &PlanetsManager::ActivePlanet);
    t.field("planets", &PlanetsManager::planets);
    t.field("active", &PlanetsManager::active);
    t.field("NextBtn", &PlanetsManager::NextBtn);
    t.field("PrevBtn", &PlanetsManager::PrevBtn);
    t.field("PlanetUiHolder", &PlanetsManager::PlanetUiHolder);
    t.field("CafeUiHolder", &PlanetsManager::CafeUiHolder);
    t.field("TouchspeedX", &PlanetsManager::TouchspeedX);
    t.field("CamRotOffset", &PlanetsManager::CamRotOffset);
    t.field("LookTimestamp", &PlanetsManager::LookTimestamp);
    t.field("RotateSpeed", &PlanetsManager::RotateSpeed);
    t.field("UnlockedObj", &PlanetsManager::UnlockedObj);
    t.field("LockedObj", &PlanetsManager::LockedObj);
    t.field("isunlocking", &PlanetsManager::isunlocking);
    t.field("PlanetWorld", &PlanetsManager::PlanetWorld);
    t.field("cafes", &PlanetsManager::cafes);
    t.field("claimofflinecashbtn", &PlanetsManager::claimofflinecashbtn);
    t.field("WorldDistance", &PlanetsManager::WorldDistance);
    t.field("HideWhileOpen", &PlanetsManager::HideWhileOpen);
    t.op("SetActivePlanet", &PlanetsManager::SetActivePlanet);
    t.op("RefreshPlanets", &PlanetsManager::RefreshPlanets);
    t.op("NextWorld", &PlanetsManager::NextWorld);
    t.op("PrevWorld", &PlanetsManager::PrevWorld);
    t.op("Unlock", &PlanetsManager::Unlock);
    t.op("SpawnLevel", &PlanetsManager::SpawnLevel);
    t.op("RemoveActiveCafe", &PlanetsManager::RemoveActiveCafe);
    t.op("RefreshCafes", &PlanetsManager::RefreshCafes);
    t.op("UnlockPlanetsByCount", &PlanetsManager::UnlockPlanetsByCount);
}

namespace {

void Show(const platform::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

// The colour comes from the Level component on the object of that level; a missing manager, level
// or component gives None.
JuiceColor ProductOf(int level) {
    GameManager* gm = GameManager::instance.get();
    LevelManager* levels = gm ? gm->levelManager.get() : nullptr;
    platform::SceneObject* pref = levels ? levels->GetLevel(level) : nullptr;
    const Level* root = pref ? pref->getComponent<Level>() : nullptr;
    return root ? root->TheJuiceType : JuiceColor::None;
}

}  // namespace

void PlanetsManager::onStart() {
    for (size_t i = 0; i < cafes.size(); ++i) {
        Cafe* cafe = cafes[i].get();
        if (!cafe) continue;
        cafe->manager = this;
        cafe->SetType(ProductOf(static_cast<int>(i)));
        cafe->SetUp(static_cast<int>(i));
    }
    SetActivePlanet(StoredPlanet());
    // Some planets may not have started yet. Refreshing copies stored unlocks into IsUnlocked, so
    // the count below does not unlock and report those planets a second time.
    RefreshPlanets();
    UnlockPlanetsByCount();
}

void PlanetsManager::onEnable() {
    PlaceWorld();
    // Only objects that were showing are remembered, so closing the screen does not reveal
    // something that was already hidden before it opened.
    hidden_.clear();
    for (const platform::ObjectRef& o : HideWhileOpen)
        if (o && o->activeSelf()) {
            o->setActive(false);
            hidden_.push_back(o);
        }
    // The first opening checks after the cafes are set up, at start.
    if (hasStarted()) UnlockPlanetsByCount();
}

Planet* PlanetsManager::StoredPlanet() const {
    if (cafes.empty()) return planets.empty() ? nullptr : planets.front().get();
    const int last = static_cast<int>(cafes.size()) - 1;
    // With six cafes, a stored 9 becomes 5 and a stored -1 becomes 0, so the index below is in
    // range.
    const int stored = std::clamp(platform::Prefs::getInt(keys::ActiveLevel), 0, last);
    const Cafe* cafe = cafes[static_cast<size_t>(stored)].get();
    return cafe ? cafe->ThePlanet.get() : nullptr;
}

void PlanetsManager::PlaceWorld() {
    platform::SceneObject* world = PlanetWorld.get();
    if (!world) return;
    // The world is shown before the camera is looked up; with no main camera it appears where it
    // last stood.
    world->setActive(true);
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::SceneObject& eye = camera->object();
    world->setPosition(eye.position() + eye.forward() * WorldDistance);
}

void PlanetsManager::onDisable() {
    // A button held as the screen closes may not report its release, and the hold must not go on
    // pouring at the next opening.
    isunlocking = false;
    for (const platform::ObjectRef& o : hidden_)
        if (o) o->setActive(true);
    hidden_.clear();
    if (platform::SceneObject* world = PlanetWorld.get()) world->setActive(false);
}

void PlanetsManager::SetActivePlanet(Planet* Which) {
    isunlocking = false;
    ActivePlanet = Which;
    // ActivePlanet is already the new planet here, so its old selection is cleared and it opens
    // with no cafe chosen. The planet being left keeps its own until it is shown again.
    RemoveActiveCafe();
    auto it = std::find_if(planets.begin(), planets.end(), [&](const auto& p) { return p.get() == Which; });
    // A planet that is null or not in the list counts as index 0.
    active = it == planets.end() ? 0 : static_cast<int>(it - planets.begin());
}

void PlanetsManager::RefreshPlanets() {
    for (const auto& p : planets)
        if (Planet* planet = p.get()) planet->Refresh();
}

void PlanetsManager::NextWorld() {
    if (planets.empty()) return;
    // The list does not wrap: with three planets, a step on from index 2 stays at 2, though the
    // call below still clears the cafe selection.
    active = std::min(active + 1, static_cast<int>(planets.size()) - 1);
    SetActivePlanet(planets[static_cast<size_t>(active)].get());
}

void PlanetsManager::PrevWorld() {
    if (planets.empty()) return;
    active = std::max(active - 1, 0);
    SetActivePlanet(planets[static_cast<size_t>(active)].get());
}

void PlanetsManager::Unlock(bool ispressed) {
    // The flag is all this sets; tick does the pouring for as long as it stays true.
    isunlocking = ispressed;
}

void PlanetsManager::SpawnLevel() {
    Planet* planet = ActivePlanet.get();
    const Cafe* chosen = planet ? planet->ActiveCafe.get() : nullptr;
    auto it =
        std::find_if(cafes.begin(), cafes.end(), [&](const auto& c) { return chosen && c.get() == chosen; });
    // With no cafe chosen, or one not in the list, this is level 0. The bounds check below covers
    // an empty list.
    const int a = it == cafes.end() ? 0 : static_cast<int>(it - cafes.begin());
    // The buttons shown are no guarantee: a locked cafe is never travelled to.
    const Cafe* target = a < static_cast<int>(cafes.size()) ? cafes[static_cast<size_t>(a)].get() : nullptr;
    if (target && !target->IsUnlocked) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The chosen cafe is the current level already, so play goes on there and no level is created.
    if (a == platform::Prefs::getInt(keys::ActiveLevel)) {
        if (UiMan* ui = gm->uiman.get()) ui->OpenGameplay();
        return;
    }
    // The choice is stored before the call below, which takes no level number of its own.
    platform::Prefs::setInt(keys::ActiveLevel, a);
    gm->CreateLevel();
}

void PlanetsManager::RemoveActiveCafe() {
    if (Planet* planet = ActivePlanet.get()) planet->SetActiveCafe(nullptr);
}

void PlanetsManager::RefreshCafes() {
    // The list is rebuilt in the order the search returns, and that order becomes the level
    // numbers. Without a world it is left empty.
    cafes.clear();
    if (platform::SceneObject* world = PlanetWorld.get())
        for (Cafe* cafe : world->getComponentsInChildren<Cafe>(true))
            cafes.emplace_back(cafe);
}

int PlanetsManager::GetUnockedCount() const {
    return static_cast<int>(
        std::count_if(cafes.begin(), cafes.end(), [](const auto& c) { return c && c->IsUnlocked; }));
}

void PlanetsManager::UnlockPlanetsByCount() {
    const int bought = GetUnockedCount();
    // With targets of 5 and 10, seven bought cafes open the first planet and leave the second
    // locked. Planets already open are skipped, so their unlock is not reported again.
    for (const auto& p : planets)
        if (Planet* planet = p.get(); planet && !planet->IsUnlocked && bought >= planet->TargetCount)
            planet->Unlock();
}

bool PlanetsManager::IsPointerOverUIObjectPos(platform::Vec2 ThePos) const {
    return platform::EventSystem::instance().isPointerOverUi(ThePos);
}

void PlanetsManager::tick() {
    const int count = static_cast<int>(planets.size());
    // With three planets, index 2 hides the next button and index 0 the previous one; an empty
    // list hides both.
    Show(NextBtn, active < count - 1);
    Show(PrevBtn, active != 0);

    Planet* planet = ActivePlanet.get();
    // Only the shown planet is drawn; the others wait in the same place, out of sight. Their holders
    // come with their start, which may follow the screen's.
    for (const auto& p : planets)
        if (Planet* other = p.get(); other && other->MainHolder)
            other->MainHolder->setActive(other == planet);
    Cafe* cafe = planet ? planet->ActiveCafe.get() : nullptr;
    if (cafe) {
        // Exactly 10 still hides the button.
        Show(claimofflinecashbtn, cafe->offlinecash > 10);
        Show(PlanetUiHolder, false);
        Show(CafeUiHolder, true);
        Show(LockedObj, !cafe->IsUnlocked);
        Show(UnlockedObj, cafe->IsUnlocked);
        // This runs every frame of the hold, but AddCash is asked to keep its own delay, so it
        // pours at most once per 0.1 s at any frame rate.
        if (!cafe->IsUnlocked && isunlocking)
            if (SpendMoney* price = cafe->spendmoney.get()) price->AddCash(true);
        return;
    }
    // The hold ends with the selection, so it cannot carry over to the next cafe picked.
    isunlocking = false;
    Show(PlanetUiHolder, true);
    Show(CafeUiHolder, false);
    // The drag turns the holder and leaves the planet's own idle spin below it undisturbed.
    if (planet && planet->MainHolder) Drag(*planet->MainHolder);
}

void PlanetsManager::Drag(platform::SceneObject& holder) {
    const float dt = platform::Time::deltaTime();
    const float now = platform::Time::time();
    if (!platform::Platform::isHandheld()) {
        const float x = platform::Input::getAxis("Mouse X");
        const float y = platform::Input::getAxis("Mouse Y");
        if (x != 0 || y != 0) {
            // World axes keep a sideways move turning about the vertical, however the planet
            // already lies. A mouse x of 2 at speed 5 and a dt of 0.02 gives -0.2 degrees.
            holder.rotate(platform::Vec3(y * RotateSpeed * dt, -x * RotateSpeed * dt, 0),
                          platform::Space::World);
            LookTimestamp = now + 0.1f;
        }
        CamRotOffset.y += x;
        CamRotOffset.x -= y;
    }
    const platform::EventSystem& events = platform::EventSystem::instance();
    for (const platform::Touch& touch : platform::Input::pointers()) {
        // Fingers over the UI are skipped, so sliding on a button does not turn the planet.
        if (touch.phase != platform::TouchPhase::Moved || events.isPointerOverUi(touch.id)) continue;
        const float dx = touch.delta.x, dy = touch.delta.y;
        // TouchspeedX scales touch distances down: at 0.1, a dx of 20 turns as far as a mouse x of
        // 2. Each moving finger adds its own turn.
        holder.rotate(
            platform::Vec3(dy * TouchspeedX * RotateSpeed * dt, -dx * TouchspeedX * RotateSpeed * dt, 0),
            platform::Space::World);
        CamRotOffset.x -= dy * TouchspeedX;
        CamRotOffset.y += dx * TouchspeedX;
        LookTimestamp = now + 0.1f;
    }
}

}  // namespace game
