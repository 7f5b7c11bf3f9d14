/*
 * Matches a cup's visible parts to its life step. Refresh switches the parts for the step it is
 * given and clears the scoops when the cup is fresh or used. Fill and SwitchCream turn the solid
 * filling on from outside those steps, and Refresh keeps it through Fill and Straw, then hides it
 * from Drinking on.
 */
#include "stations/Cup.h"

#include "platform/render/MeshRenderer.h"
#include "stations/IceCream.h"

namespace game {

ORBIT_REGISTER(Cup)

void Cup::declare(platform::TypeBuilder<Cup>& t) {
    t.field("Straw", &Cup::Straw);
    t.field("Trash", &Cup::Trash);
    t.field("CupModel", &Cup::CupModel);
    t.field("CreamFillObj", &Cup::CreamFillObj);
    t.op("Fill", &Cup::Fill);
    t.op("SwitchCream", &Cup::SwitchCream);
}

namespace {

// A part left unset is skipped, so a cup need not have all four.
void Show(const platform::ObjectRef& part, bool on) {
    if (part) part->setActive(on);
}

}  // namespace

void Cup::Refresh(Step ActiveStep) {
    // The filling is left as it is while the cup fills and gets its straw; a fresh cup has none, and
    // one being drunk or used shows none. Scoops go with a fresh or a used cup.
    if (ActiveStep == Step::Empty || ActiveStep == Step::Used)
        if (IceCream* scoops = getComponent<IceCream>()) scoops->Clear();
    switch (ActiveStep) {
        case Step::Empty:
            Show(CupModel, true);
            Show(Straw, false);
            Show(Trash, false);
            Show(CreamFillObj, false);
            break;
        case Step::Fill:
            Show(CupModel, true);
            Show(Straw, false);
            Show(Trash, false);
            break;
        case Step::Straw:
            Show(CupModel, true);
            Show(Straw, true);
            Show(Trash, false);
            break;
        case Step::Drinking:
            Show(CupModel, true);
            Show(Straw, true);
            Show(Trash, false);
            Show(CreamFillObj, false);
            break;
        case Step::Used:
            Show(CupModel, false);
            Show(Straw, false);
            Show(Trash, true);
            Show(CreamFillObj, false);
            break;
    }
}

void Cup::Fill() {
    Show(CreamFillObj, true);
}

// The filling is shown even on a cup without an IceCream. The first scoop lends its material
// before Clear runs, while Spawned still lists it.
void Cup::SwitchCream() {
    Show(CreamFillObj, true);
    IceCream* scoops = getComponent<IceCream>();
    if (!scoops) return;
    // With no scoop listed, or a renderer missing on either side, the filling keeps the material
    // it already has.
    if (!scoops->Spawned.empty()) {
        const platform::SceneObject* first = scoops->Spawned.front().get();
        const auto* from = first ? first->getComponentInChildren<platform::MeshRenderer>() : nullptr;
        auto* to = CreamFillObj ? CreamFillObj->getComponentInChildren<platform::MeshRenderer>() : nullptr;
        if (from && to) to->setSharedMaterial(from->sharedMaterial());
    }
    scoops->Clear();
}

}  // namespace game
