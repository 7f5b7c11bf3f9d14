/*
 * Draws a cafe's state from the saved settings and its own fields. SetUp comes first, as it ties
 * the cafe to a level index and so to the saved keys; Refresh then redraws the lock state, stars
 * and income. Between redraws tick only adds to the earnings and updates their text. Unlock saves
 * the purchase, redraws and then tells analytics and the planet screen, while a tap is passed to
 * the planet above.
 */
#include "progression/Cafe.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "progression/Planet.h"
#include "progression/PlanetsManager.h"
#include "progression/SpendMoney.h"
#include "services/Analytics_Man.h"
#include "stations/JuiceSign.h"

#include <cmath>

namespace game {

ORBIT_REGISTER(Cafe)

void Cafe::declare(platform::TypeBuilder<Cafe>& t) {
    t.field("ForwardPos", &Cafe::ForwardPos);
    t.field("UnlockedObj", &Cafe::UnlockedObj);
    t.field("LockedObj", &Cafe::LockedObj);
    t.field("IsUnlocked", &Cafe::IsUnlocked);
    t.field("spendmoney", &Cafe::spendmoney);
    t.field("CafeMesh", &Cafe::CafeMesh);
    t.field("LockedMat", &Cafe::LockedMat);
    t.field("UnlockedMat", &Cafe::UnlockedMat);
    t.field("thesign", &Cafe::thesign);
    t.field("TheLevel", &Cafe::TheLevel);
    t.field("prefname", &Cafe::prefname);
    t.field("RatingStars", &Cafe::RatingStars);
    t.field("StarOnMat", &Cafe::StarOnMat);
    t.field("StarOffMat", &Cafe::StarOffMat);
    t.field("init", &Cafe::init);
    t.field("OfflineCashText", &Cafe::OfflineCashText);
    t.field("offlinecash", &Cafe::offlinecash);
    t.field("rating", &Cafe::rating);
    t.field("IncomeText", &Cafe::IncomeText);
    t.field("ThePlanet", &Cafe::ThePlanet);
    t.op("SetUp", &Cafe::SetUp);
    t.op("Refresh", &Cafe::Refresh);
    t.op("SaveCash", &Cafe::SaveCash);
    t.op("Unlock", &Cafe::Unlock);
}

namespace {

void Show(const platform::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

// A missing material leaves the mesh with the one it has.
void Use(platform::MeshRenderer* renderer, const platform::AssetPtr<platform::Material>& material) {
    if (renderer && material) renderer->setSharedMaterial(material);
}

}  // namespace

void Cafe::SetUp(int Which) {
    TheLevel = Which;
    prefname = keys::PlanetCafeKey(Which);
    // Takes up the amount SaveCash stored under the same key, so the price survives between
    // sessions.
    if (SpendMoney* price = spendmoney.get())
        price->SetAmount(platform::Prefs::getFloat(keys::PlanetCafeSavedCostKey(Which)));
    Refresh();
    init = true;
}

void Cafe::onEnable() {
    // Before SetUp the bought key is not yet known, so an earlier enabling draws nothing.
    if (init) Refresh();
}

void Cafe::Refresh() {
    // Either the saved key or the flag is enough. The flag is set here and not cleared in the
    // other branch, so an open cafe stays open for as long as this component lives, even if the
    // key changes.
    if (platform::Prefs::getInt(prefname) == 1 || IsUnlocked) {
        Show(UnlockedObj, true);
        Show(LockedObj, false);
        Use(CafeMesh.get(), UnlockedMat);
        IsUnlocked = true;
        // The offline earnings and the rating board are read here once they are in the game; until
        // then the cafe keeps what it holds.
        ShowEarnings();
    } else {
        Show(UnlockedObj, false);
        Show(LockedObj, true);
        Use(CafeMesh.get(), LockedMat);
    }
    // Star i is lit from a rating of i upward: 2.5 lights stars 0, 1 and 2 and leaves star 3 off.
    // Null entries are skipped but still take up an index.
    for (size_t i = 0; i < RatingStars.size(); ++i) {
        platform::SceneObject* star = RatingStars[i].get();
        if (!star) continue;
        // The first star is lit at every rating, as the board lights rating + 1 stars.
        Use(star->getComponentInChildren<platform::MeshRenderer>(true),
            rating >= static_cast<float>(i) ? StarOnMat : StarOffMat);
    }
    // The multiplier is rounded to a whole number for display only: a rating of 2.4 shows X3,
    // while tick earns with the exact 3.4.
    if (platform::Text* income = IncomeText.get())
        income->setText("X" + std::to_string(std::lrint(rating + 1)));
}

void Cafe::ShowEarnings() {
    if (platform::Text* text = OfflineCashText.get())
        text->setText(platform::formatN0(static_cast<double>(offlinecash)));
}

void Cafe::tick() {
    // The rate is rating + 1 per minute: a rating of 2 adds 3 over 60 seconds, in fractions that
    // the text does not show.
    offlinecash += platform::Time::deltaTime() * (rating + 1) / 60.0f;
    ShowEarnings();
}

void Cafe::SaveCash() {
    if (SpendMoney* price = spendmoney.get())
        platform::Prefs::setFloat(keys::PlanetCafeSavedCostKey(TheLevel), price->CashAmount);
}

void Cafe::SetType(JuiceColor thetype) {
    if (JuiceSign* sign = thesign.get()) sign->SetType(thetype);
}

void Cafe::Unlock() {
    // The flag and the key are both set before the redraw, which reads them to pick the unlocked
    // look. The planet screen is called last, when the purchase is already saved.
    IsUnlocked = true;
    platform::Prefs::setInt(prefname, 1);
    Refresh();
    GameManager* gm = GameManager::instance.get();
    // Without a game manager or its analytics the purchase still goes through and is just not
    // reported.
    if (Analytics_Man* analytics = gm ? gm->analytics_Man.get() : nullptr)
        analytics->Progression(2, "CafeUnlock_" + std::to_string(TheLevel));
    if (PlanetsManager* screen = manager.get()) screen->UnlockPlanetsByCount();
}

void Cafe::onPointerUp(const platform::PointerEvent& event) {
    // The release must still be over a cafe, seen through the main camera.
    platform::SceneObject* hit = platform::EventSystem::pickWorld(event.position);
    if (!hit || !hit->getComponentInParent<Cafe>()) return;
    // The cafe that got the event is the one selected; without a planet above it the tap has no
    // effect.
    if (Planet* planet = getComponentInParent<Planet>()) planet->SetActiveCafe(this);
}

}  // namespace game
