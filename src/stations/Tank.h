#pragma once

// A juice container: an amount within its capacity, shown as coloured layers, bottom first, one per
// run of the same juice kind. Each layer's local height is the fill fraction it began at and its
// height scale the fraction it covers, in the units of SpawnPoint (0 at the bottom, 1 at the top).
// A saving tank keeps its amount under a key made of its level's number and its child index, and
// comes back at the next start as one layer of the level's juice.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace platform {
class MeshRenderer;
}

namespace game {

class FluidFlow;

class Tank : public platform::Component {
    ORBIT_COMPONENT(Tank, platform::Component)
public:
    static void declare(platform::TypeBuilder<Tank>& t);

    // --- content
    // Adds `amount` of `juicetype` in steps of 0.01 (each step redraws and saves); what does not fit
    // is lost. Zero or a negative amount is one step that drains the top layer when it is of
    // `juicetype`, removing it once it is used up.
    void AddTankAmount(float amount, JuiceColor juicetype);
    bool IsFull() const;
    // Destroys every layer and empties the tank, without redrawing its indicator.
    void ResetTank();

    // --- display and saved amount
    // The indicator, the full marker of a player carrying the tank, and the saved amount.
    void Refresh();
    void Save();

    // --- transfers, with the stream effect
    // Nothing when full; otherwise adds and pours from `StartPos`.
    void FillTank(float _Amount, platform::Vec3 StartPos, JuiceColor juicecolor);
    // Moves 0.01 of the top layer's kind into `Target`; `juicecolor` tells which kind moved, None
    // when nothing did (this tank empty, `Target` full, or `Target` fixed to another kind).
    void FillNewTank(Tank* Target, JuiceColor& juicecolor);

    void onStart() override;

    float Capacity = 1;
    float Amount = 0;                            // kept within 0..Capacity
    platform::ObjectRef amountTank;              // fill indicator: its height scale is the fill fraction
    platform::ObjectRef FluidPref;               // a layer, carrying a Fluid
    platform::ObjectRef SpawnPoint;              // parent of the layers
    std::vector<platform::ObjectRef> Fluids;     // bottom first
    JuiceColor ColorType = JuiceColor::None;     // None takes any kind
    platform::Ref<platform::MeshRenderer> Rend;  // the body, in the floor colour of ColorType
    platform::Ref<FluidFlow> fluidflow;
    bool CanSave = false;
    std::string prefname;  // composed at start

private:
    float Fraction() const { return Amount / Capacity; }
    void NewLayer(JuiceColor kind, float bottom, float height);
    JuiceColor TopKind() const;
    bool keyed_ = false;  // prefname composed: refreshes save from then on
};

}  // namespace game
