/*
 * Holds a juice level as a number and keeps a column of scaled layer objects in step with it.
 * Apart from ResetTank, changes go through AddTankAmount, which moves Amount, calls Refresh for
 * the indicator, full marker and saved value, then stretches, adds or removes the top layer.
 * FillTank and FillNewTank put guards and a stream effect around it. onStart composes the save key
 * and replays the stored amount through the same path, so saving stays off until the key exists.
 */
#include "stations/Tank.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "stations/Fluid.h"
#include "stations/FluidFlow.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(Tank)

void Tank::declare(platform::TypeBuilder<Tank>& t) {
    t.field("Capacity", &Tank::Capacity);
    t.field("Amount", &Tank::Amount);
    t.field("amountTank", &Tank::amountTank);
    t.field("FluidPref", &Tank::FluidPref);
    t.field("SpawnPoint", &Tank::SpawnPoint);
    t.field("Fluids", &Tank::Fluids);
    t.field("ColorType", &Tank::ColorType);
    t.field("Rend", &Tank::Rend);
    t.field("fluidflow", &Tank::fluidflow);
    t.field("CanSave", &Tank::CanSave);
    t.field("prefname", &Tank::prefname);
    t.op("ResetTank", &Tank::ResetTank);
    t.op("Refresh", &Tank::Refresh);
    t.op("Save", &Tank::Save);
}

namespace {

// A missing layer, or one without a Fluid, reads as None, so callers can compare kinds without
// checking first.
JuiceColor KindOf(const platform::SceneObject* layer) {
    const Fluid* fluid = layer ? layer->getComponent<Fluid>() : nullptr;
    return fluid ? fluid->Juicecolor : JuiceColor::None;
}

void SetHeight(platform::SceneObject& layer, float height) {
    platform::Vec3 scale = layer.localScale();
    scale.y = height;
    layer.setLocalScale(scale);
}

// The level a tank belongs to: the one around it, else the live one (a character's tank rides
// with the player, outside the level).
const Level* LevelOf(const platform::SceneObject& tank) {
    if (const Level* level = tank.getComponentInParent<Level>()) return level;
    return platform::World::instance().findFirst<Level>();
}

}  // namespace

// Does nothing without a FluidPref; Amount still changes then, but no layer shows it.
void Tank::NewLayer(JuiceColor kind, float bottom, float height) {
    const platform::SceneObject* pref = FluidPref.get();
    if (!pref) return;
    platform::SceneObject* layer = platform::World::instance().copy(*pref, SpawnPoint.get());
    // Set before the layer starts: it takes the material of its kind then.
    if (Fluid* fluid = layer->getComponent<Fluid>()) fluid->Juicecolor = kind;
    layer->setLocalPosition({0, bottom, 0});
    layer->setLocalScale({1, height, 1});
    Fluids.push_back(layer->ref());
}

JuiceColor Tank::TopKind() const {
    return Fluids.empty() ? JuiceColor::None : KindOf(Fluids.back().get());
}

void Tank::AddTankAmount(float amount, JuiceColor juicetype) {
    if (amount > 0) {
        float remaining = amount;
        while (remaining > 0) {
            // Full with the same kind on top: every further step would change nothing.
            if (IsFull() && !Fluids.empty() && Fluids.back() && TopKind() == juicetype) return;
            Amount = std::clamp(Amount + 0.01f, 0.0f, Capacity);
            const float before = remaining;
            // The loop runs until nothing positive is left, so amounts round up to whole steps:
            // 0.025 takes three and adds 0.03 if there is room.
            remaining -= 0.01f;
            Refresh();
            const float f = Fraction();
            if (f != 0) {
                platform::SceneObject* top = Fluids.empty() ? nullptr : Fluids.back().get();
                if (Fluids.empty()) {
                    NewLayer(juicetype, f, f);
                } else if (top && KindOf(top) == juicetype) {
                    // Height is measured from where the layer began: one begun at 0.30 is 0.05
                    // high when the fill reaches 0.35.
                    SetHeight(*top, f - top->localPosition().y);
                    if (top->localScale().y < 0) {
                        Fluids.pop_back();
                        platform::World::instance().destroy(top);
                    }
                } else {
                    // A different kind, or a top layer that no longer exists, starts a flat layer
                    // at the current fill; the next step gives it height.
                    NewLayer(juicetype, f, 0);
                }
            }
            // An amount so large that 0.01 no longer shows in it would never run out.
            if (remaining == before) return;
        }
        return;
    }
    // The clamp stops a drain at empty: 0.004 minus 0.01 gives 0.
    Amount = std::clamp(Amount + amount, 0.0f, Capacity);
    Refresh();
    const float f = Fraction();
    if (f == 0) return;
    if (Fluids.empty()) {
        NewLayer(juicetype, f, f);
        return;
    }
    platform::SceneObject* top = Fluids.back().get();
    if (!top) return;
    if (KindOf(top) == juicetype) SetHeight(*top, f - top->localPosition().y);
    // A layer is dropped when the fill falls below where it began: begun at 0.50, its height is
    // -0.01 at 0.49. Later drains then work on the layer beneath.
    if (top->localScale().y < 0) {
        Fluids.pop_back();
        platform::World::instance().destroy(top);
    }
}

bool Tank::IsFull() const {
    return Capacity <= Amount;
}

void Tank::ResetTank() {
    for (const platform::ObjectRef& layer : Fluids)
        if (layer) platform::World::instance().destroy(layer.get());
    Fluids.clear();
    Amount = 0;
}

void Tank::Refresh() {
    if (platform::SceneObject* indicator = amountTank.get()) {
        indicator->setLocalScale({1, Fraction(), 1});
        indicator->setActive(Amount != 0);
    }
    if (Player* player = getComponentInParent<Player>())
        if (player->FullObj) player->FullObj->setActive(IsFull());
    // Before onStart has composed the key a refresh must not write, or it would store the starting
    // amount under whatever name prefname held.
    if (keyed_) Save();
}

void Tank::Save() {
    if (CanSave && keyed_) platform::Prefs::setFloat(prefname, Amount);
}

void Tank::onStart() {
    if (ColorType != JuiceColor::None)
        if (GameManager* gm = GameManager::instance.get(); gm && Rend)
            if (auto floor = gm->GetFloorColor(ColorType)) Rend->setSharedMaterial(floor);
    Refresh();
    // The carried marker starts hidden, even when the Refresh above has just switched it on for a
    // full tank.
    if (Player* player = getComponentInParent<Player>())
        if (player->FullObj) player->FullObj->setActive(false);
    const Level* level = LevelOf(object());
    // The child index is part of the key, so moving the tank among its siblings makes it look up a
    // different stored amount.
    prefname = keys::TankFillKey(level ? level->WhichLevel : 0, object().siblingIndex());
    keyed_ = true;
    if (!CanSave) return;
    // Read into a local before refilling, because the steps below save as they go and overwrite
    // the stored value with smaller ones.
    const float stored = platform::Prefs::getFloat(prefname);
    const JuiceColor kind = level ? level->TheJuiceType : ColorType;
    // Restored in steps of 0.11, as one layer of the level's juice. A stored amount beyond the
    // capacity (a capacity lowered since) ends once the tank is full.
    while (stored > Amount && !IsFull()) {
        // A pass that leaves Amount unchanged ends the restore, which would otherwise loop
        // forever.
        const float before = Amount;
        AddTankAmount(0.1f, kind);
        if (Amount == before) break;
    }
}

void Tank::FillTank(float _Amount, platform::Vec3 StartPos, JuiceColor juicecolor) {
    if (IsFull()) return;
    AddTankAmount(_Amount, juicecolor);
    if (FluidFlow* flow = fluidflow.get()) flow->ActivateFluid(juicecolor, StartPos);
}

void Tank::FillNewTank(Tank* Target, JuiceColor& juicecolor) {
    // Set first, so that both early returns below report that nothing moved.
    juicecolor = JuiceColor::None;
    if (!Target || Amount <= 0 || Target->IsFull() || Fluids.empty() || !Fluids.back()) return;
    // Taken before the drain, which can remove the top layer and expose another kind.
    const JuiceColor kind = TopKind();
    if (Target->ColorType != JuiceColor::None && Target->ColorType != kind) return;
    Target->AddTankAmount(0.01f, kind);
    AddTankAmount(-0.01f, kind);
    juicecolor = kind;
    if (FluidFlow* flow = fluidflow.get())
        if (!Target->Fluids.empty() && Target->Fluids.back())
            flow->ActivateFluid(kind, Target->Fluids.back()->position());
}

}  // namespace game
