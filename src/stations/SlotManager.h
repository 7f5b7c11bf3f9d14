#pragma once

// A slot grid: a fixed array of places laid out in the scene (a machine's output tray, a cash pile,
// the places at a table). It remembers across restarts how many of its slots were occupied.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class Slot;

class SlotManager : public platform::Component {
    ORBIT_COMPONENT(SlotManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<SlotManager>& t);

    // Counts the slots that hold an object, keeps the count in AssignedSlots_ and returns it.
    int GetAssignedSlots();
    // Writes the occupied count under the grid's preference key.
    void Save();

    std::vector<platform::Ref<Slot>> Slots;  // in fill order
    int AssignedSlots_ = 0;                  // as last counted by GetAssignedSlots
    std::string prefname;                    // the grid's preference key
};

}  // namespace game
