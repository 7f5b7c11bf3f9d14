#include "stations/ConveyorBelt.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "presentation/TextureMove.h"
#include "stations/AddStraws.h"
#include "stations/Cup.h"
#include "stations/IceCream.h"
#include "stations/ItemManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/StackRemover.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(ConveyorBelt)

void ConveyorBelt::declare(platform::TypeBuilder<ConveyorBelt>& t) {
    t.field("slotman", &ConveyorBelt::slotman);
    t.field("cupmanager", &ConveyorBelt::cupmanager);
    t.field("ActionSlot", &ConveyorBelt::ActionSlot);
    t.field("Items", &ConveyorBelt::Items);
    t.field("TargetCup", &ConveyorBelt::TargetCup);
    t.field("TheStep", &ConveyorBelt::TheStep);
    t.field("StepParticles", &ConveyorBelt::StepParticles);
    t.field("Belt", &ConveyorBelt::Belt);
    t.field("Movetimestamp", &ConveyorBelt::Movetimestamp);
    t.field("ActiveItem", &ConveyorBelt::ActiveItem);
    t.op("RemoveSpecificStack", &ConveyorBelt::RemoveSpecificStack);
}

namespace {

constexpr float kSpeed = 2;        // units per second along the belt
constexpr float kArrived = 0.1f;   // units from its slot at which an item counts as there
constexpr float kScrollAfter = 1;  // seconds the surface scrolls on after the last move

void RemoveAll(std::vector<platform::ObjectRef>& list, const platform::SceneObject* which) {
    std::erase_if(list, [which](const platform::ObjectRef& entry) { return entry.get() == which; });
}

}  // namespace

void ConveyorBelt::onStart() {
    // Every item rides on a slot of its own: the lists never hold more than the belt has slots.
    if (const SlotManager* grid = slotman.get()) {
        Items.reserve(grid->Slots.size());
        pass_.reserve(grid->Slots.size());
    }
}

bool ConveyorBelt::AddItem(platform::SceneObject* Go) {
    SlotManager* grid = slotman.get();
    if (!Go || !grid || grid->Slots.empty()) return false;
    Slot* entry = grid->Slots.back().get();
    if (!entry || entry->TheOwner) return false;
    Go->setPosition(entry->object().position());
    Items.push_back(Go->ref());
    if (SlotOwner* owner = Go->getComponent<SlotOwner>()) {
        owner->CurrentPos = static_cast<int>(grid->Slots.size()) - 1;
        owner->TargetSlot = entry;
    }
    entry->TheOwner = Go;
    return true;
}

void ConveyorBelt::RemoveSpecificStack(platform::SceneObject* Which) {
    auto found = std::find_if(Items.begin(), Items.end(),
                              [Which](const platform::ObjectRef& entry) { return entry.get() == Which; });
    if (found != Items.end()) Items.erase(found);
}

platform::SceneObject* ConveyorBelt::NextToLoad(StackRemover& stacks) {
    SlotManager* grid = slotman.get();
    if (stacks.Stacks.empty() || !grid || !grid->CheckAvaiableSlots(&object())) return nullptr;
    return stacks.Stacks.back().get();
}

bool ConveyorBelt::LoadFrom(StackRemover& stacks, platform::SceneObject* cup) {
    SlotManager* grid = slotman.get();
    if (!cup || !grid || !grid->CheckAvaiableSlots(&object())) return false;
    // A cup still bound to a slot is on its way somewhere else.
    const SlotOwner* owner = cup->getComponent<SlotOwner>();
    if (owner && owner->TargetSlot) return false;
    if (!AddItem(cup)) return false;
    RemoveAll(stacks.Stacks, cup);
    stacks.Refresh();
    // The receiver's saved count follows, or a restart would bring back cups that are on the belt.
    stacks.Save();
    return true;
}

void ConveyorBelt::tick() {
    const float now = platform::Time::time();
    if (TextureMove* surface = Belt.get()) surface->setEnabled(Movetimestamp > now);
    const float reach = kSpeed * platform::Time::deltaTime();
    // Handing an item over changes Items, so the pass walks a copy and ends there; the copy's storage
    // is kept, so that a belt in use allocates nothing each frame.
    pass_.assign(Items.begin(), Items.end());
    for (const platform::ObjectRef& ref : pass_) {
        platform::SceneObject* item = ref.get();
        if (!item) continue;
        TheItem* flight = item->getComponent<TheItem>();
        // The belt alone moves what rides on it.
        if (flight) flight->StopCorutines();
        SlotOwner* owner = item->getComponent<SlotOwner>();
        const Slot* at = owner ? owner->TargetSlot.get() : nullptr;
        if (!at) continue;
        const platform::Vec3 goal = at->object().position();
        const platform::Vec3 moved = platform::math::MoveTowards(item->position(), goal, reach);
        item->setPosition(moved);
        if (platform::math::Distance(moved, goal) >= kArrived) {
            Movetimestamp = now + kScrollAfter;
            continue;
        }
        if (owner->CurrentPos > 0) {
            const Slot* next = slotman ? slotman->Slots[owner->CurrentPos - 1].get() : nullptr;
            if (!next || next->TheOwner) continue;
            if (ActionSlot && &at->object() == ActionSlot.get())
                AtActionSlot(*item, flight);
            else
                Advance(*item);
        } else if (AtEnd(*item)) {
            return;
        }
    }
}

void ConveyorBelt::Advance(platform::SceneObject& item) {
    SlotOwner* owner = item.getComponent<SlotOwner>();
    SlotManager* grid = slotman.get();
    if (!owner || !grid || owner->CurrentPos <= 0) return;
    if (Slot* old = owner->TargetSlot.get()) old->TheOwner.reset();
    owner->CurrentPos -= 1;
    Slot* next = grid->Slots[owner->CurrentPos].get();
    owner->TargetSlot = next;
    if (next) next->TheOwner = &item;
}

void ConveyorBelt::AtActionSlot(platform::SceneObject& item, TheItem* flight) {
    auto playStep = [this] {
        if (platform::ParticleSystem* effect = StepParticles.get()) effect->play();
    };
    if (TheStep == Step::Fill && flight && flight->ActiveStep != Step::Fill) {
        const IceCream* scoops = item.getComponentInChildren<IceCream>();
        if (scoops && scoops->IsFull()) {
            flight->SetStep(Step::Fill);
            Advance(item);
            playStep();
            ActiveItem.reset();
        } else {
            // The blender pours into this cup until its places are full.
            ActiveItem = &item;
        }
        return;
    }
    AddStraws* straws = object().getComponentInParent<AddStraws>();
    if (!straws || !straws->ActionFinished()) return;
    ActiveItem.reset();
    if (flight) flight->SetStep(TheStep);
    Advance(item);
    playStep();
    if (platform::Animator* machine = straws->ActionAnimator.get()) machine->Play("Action");
    if (platform::AudioSource* click = straws->ActionSound.get()) click->play();
    // The cup waiting at the end is about to be handed over: one solid filling replaces its scoops.
    if (TheStep == Step::Straw && TargetCup)
        if (Cup* waiting = TargetCup->getComponent<Cup>()) waiting->SwitchCream();
}

bool ConveyorBelt::AtEnd(platform::SceneObject& item) {
    ItemManager* output = cupmanager.get();
    SlotManager* outputGrid = output ? output->slotman.get() : nullptr;
    Slot* free = outputGrid ? outputGrid->CheckAvaiableSlots(&object()) : nullptr;
    if (!free) return false;
    if (!TargetCup) {
        TargetCup = &item;
        return false;
    }
    platform::SceneObject* cup = TargetCup.get();
    const SlotOwner* owner = cup->getComponent<SlotOwner>();
    Slot* left = owner ? owner->TargetSlot.get() : nullptr;
    if (!output->AddItem(cup, free)) return false;
    RemoveAll(Items, cup);
    if (left) left->TheOwner.reset();
    TargetCup.reset();
    return true;
}

}  // namespace game
