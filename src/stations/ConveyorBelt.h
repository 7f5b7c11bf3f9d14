#pragma once

// A row of slots along which items ride one slot at a time toward the end, slot 0: they enter at the
// last slot, advance only into a free slot, so none overtakes another, and the first to reach the end
// is handed to the output grid, one per frame, once that grid has room. At the action slot the belt
// gives its step: a filling belt holds the cup there until its scoops are in, a straw belt until its
// straw machine has finished.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "player/TheItem.h"

#include <vector>

namespace platform {
class ParticleSystem;
}

namespace game {

class ItemManager;
class SlotManager;
class StackRemover;
class TextureMove;

class ConveyorBelt : public platform::Component {
    ORBIT_COMPONENT(ConveyorBelt, platform::Component)
public:
    static void declare(platform::TypeBuilder<ConveyorBelt>& t);

    // Puts `Go` on the entry slot; false while that slot is taken.
    bool AddItem(platform::SceneObject* Go);
    void RemoveSpecificStack(platform::SceneObject* Which);

    // --- for the loaders
    // The cup a loader would load next from `stacks` (its top), or none while the belt has no free
    // slot or the receiver is empty.
    platform::SceneObject* NextToLoad(StackRemover& stacks);
    // Moves `cup` from `stacks` onto the entry slot; false, and nothing changed, while the cup is still
    // bound to a slot, the belt is full or the entry slot is taken.
    bool LoadFrom(StackRemover& stacks, platform::SceneObject* cup);

    void onStart() override;
    void tick() override;

    platform::Ref<SlotManager> slotman;      // items enter at the last slot and leave from slot 0
    platform::Ref<ItemManager> cupmanager;   // the output grid
    platform::ObjectRef ActionSlot;          // the slot object where the belt's step is given
    std::vector<platform::ObjectRef> Items;  // in the order they entered
    platform::ObjectRef TargetCup;           // the item at the end chosen for the output grid
    Step TheStep = Step::Fill;               // Fill for a filling belt, Straw for a straw belt
    platform::Ref<platform::ParticleSystem> StepParticles;  // played as an item gets the step
    platform::Ref<TextureMove> Belt;                        // the surface, scrolling while items move
    float Movetimestamp = 0;                                // game clock: the surface scrolls until then
    platform::ObjectRef ActiveItem;  // the cup waiting at the action slot of a filling belt

private:
    // Moves the item's claim on to the next slot toward the end.
    void Advance(platform::SceneObject& item);
    void AtActionSlot(platform::SceneObject& item, TheItem* flight);
    // The end: true when an item was handed over, which ends the pass.
    bool AtEnd(platform::SceneObject& item);
    std::vector<platform::ObjectRef> pass_;  // the items a tick walks
};

}  // namespace game
