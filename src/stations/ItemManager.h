#pragma once

// A small grid carried by a pack (a tray or a crate): items fly into its slots.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Slot;
class SlotManager;

class ItemManager : public platform::Component {
    ORBIT_COMPONENT(ItemManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<ItemManager>& t);

    // Sends `Go` flying into `AvailableSlot`, or into the pack's first free slot when none is given;
    // false, and nothing changed, when the pack is full.
    bool AddItem(platform::SceneObject* Go, Slot* AvailableSlot = nullptr);

    platform::Ref<SlotManager> slotman;  // the pack's places
};

}  // namespace game
