/*
 * Hands a plant's fruits to a harvester one at a time and remembers in the prefs that the plant is
 * used up. The saved flag decides the state: Used and ResetUsed write it, then Refresh reads it
 * and sets the models, the collider, Parts and IsUsed to match. Parts holds the fruits still on
 * the plant, while OrigiParts keeps the full set from which Reset_ rebuilds it.
 */
#include "stations/Harvestable.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/reflect/TypeBuilder.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "progression/SubArea.h"
#include "stations/HarvestableParts.h"
#include "stations/Harvester.h"

namespace game {

ORBIT_REGISTER(Harvestable)

void Harvestable::declare(platform::TypeBuilder<Harvestable>& t) {
    t.field("Parts", &Harvestable::Parts);
    t.field("OrigiParts", &Harvestable::OrigiParts);
    t.field("AimPoint", &Harvestable::AimPoint);
    t.field("JuiceColor", &Harvestable::JuiceColor);
    t.field("SimpleObj", &Harvestable::SimpleObj);
    t.field("PartsObj", &Harvestable::PartsObj);
    t.field("NotUsedObj", &Harvestable::NotUsedObj);
    t.field("UsedObj", &Harvestable::UsedObj);
    t.field("prefname", &Harvestable::prefname);
    t.field("IsUsed", &Harvestable::IsUsed);
    t.op("Used", &Harvestable::Used);
    t.op("ResetUsed", &Harvestable::ResetUsed);
    t.op("Refresh", &Harvestable::Refresh);
    t.op("Reset_", &Harvestable::Reset_);
    t.op("SetUp", &Harvestable::SetUp);
}

namespace {

void Show(const platform::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}


}  // namespace

void Harvestable::onStart() {
    Refresh();
}

// The key depends on the plant's place in the scene: another position among its siblings, or
// another level or sub-area above it, makes it read a different saved flag. Without a Level the
// number is 0.
std::string Harvestable::ComposeKey() const {
    const Level* level = getComponentInParent<Level>();
    const int number = level ? level->WhichLevel : 0;
    const SubArea* sub = getComponentInParent<SubArea>();
    return HarvestableKey(number, sub ? sub->Which : -1, object().siblingIndex());
}

void Harvestable::Refresh() {
    GameManager* gm = GameManager::instance.get();
    // Tries again every 0.5 s until the game manager and the player exist; nothing about the plant
    // changes before that.
    if (!gm || !gm->ThePlayer) {
        invokeLater("Refresh", 0.5f);
        return;
    }
    prefname = ComposeKey();
    auto* collider = getComponent<platform::Collider>();
    if (platform::Prefs::getInt(prefname) != 0) {
        Show(UsedObj, true);
        Show(NotUsedObj, false);
        if (collider) collider->setEnabled(false);
        Parts.clear();
        IsUsed = true;
        gm->ResetHarvestable(this, 0);
        return;
    }
    Show(UsedObj, false);
    Show(NotUsedObj, true);
    if (collider) collider->setEnabled(true);
    // Only the used-up flag is saved, so refreshing a partly harvested plant brings all its fruits
    // back: one with 4 of 6 left has 6 again. Reset_ comes before ChooseModel, which compares the
    // two lists.
    Reset_();
    IsUsed = false;
    ChooseModel();
}

// Shows the simple model while no fruit is missing and the separate parts after the first is
// taken: 6 of 6 is whole, 5 of 6 is not. Only the counts are compared.
void Harvestable::ChooseModel() {
    const bool whole = Parts.size() == OrigiParts.size();
    Show(SimpleObj, whole);
    Show(PartsObj, !whole);
}

// Gives at most one fruit per call, the one nearest the muzzle and no more than 100 units away. On
// a tie the later one wins: distances 4, 2, 2 pick index 2.
void Harvestable::Harvest(Harvester* _harvester) {
    if (!_harvester || !_harvester->Muzzle) return;
    const platform::Vec3 muzzle = _harvester->Muzzle->position();
    float best = 100;
    int found = -1;
    for (size_t i = 0; i < Parts.size(); ++i) {
        if (!Parts[i]) continue;
        const float d = platform::math::Distance(Parts[i]->position(), muzzle);
        if (d <= best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    if (found >= 0) {
        // A copy, not a reference: the erase shifts the later fruits down, and a reference would
        // no longer name this one.
        const platform::ObjectRef fruit = Parts[static_cast<size_t>(found)];
        Parts.erase(Parts.begin() + found);
        _harvester->AddHarvestPart(fruit);
        ChooseModel();
    }
    // Taking the last fruit ends in Used, whose Refresh replaces the model just chosen with the
    // used one.
    if (Parts.empty()) Used();
}

void Harvestable::Used() {
    // A plant emptied before its first refresh has no key yet.
    if (prefname.empty()) prefname = ComposeKey();
    // Saved before Refresh, which takes the plant's state from this value. If Refresh has to wait
    // for the player, the flag is already stored.
    platform::Prefs::setInt(prefname, 1);
    Refresh();
}

void Harvestable::ResetUsed() {
    if (prefname.empty()) prefname = ComposeKey();
    platform::Prefs::setInt(prefname, 0);
    Refresh();
}

// Leaves the models and the saved flag alone, so a plant marked used stays used for the next
// Refresh.
void Harvestable::Reset_() {
    Parts.clear();
    for (const platform::ObjectRef& fruit : OrigiParts) {
        Parts.push_back(fruit);
        if (fruit)
            if (auto* part = fruit->getComponent<HarvestableParts>()) part->Reset_c();
    }
    object().setActive(true);
}

// Records the present Parts as the full set. It appends, so OrigiParts must be empty beforehand,
// or the counts ChooseModel compares no longer agree.
void Harvestable::SetUp() {
    for (const platform::ObjectRef& fruit : Parts) {
        if (fruit)
            if (auto* part = fruit->getComponent<HarvestableParts>()) part->SetUp();
        OrigiParts.push_back(fruit);
    }
}

// A negative subArea means none and leaves that piece out: level 2, child 4 joins 2,
// "_Harvestable" and 4, while sub-area 1 adds "_" and 1 after the level. Changing the pieces would
// orphan the flags already saved.
std::string HarvestableKey(int level, int subArea, int childIndex) {
    if (subArea < 0) return keys::Compose(level, "_Harvestable", childIndex);
    return keys::Compose(level, "_", subArea, "_Harvestable", childIndex);
}

}  // namespace game
