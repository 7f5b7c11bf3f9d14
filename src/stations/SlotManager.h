#pragma once

// A slot grid: a fixed array of places laid out in the scene (a machine's output tray, a cash pile,
// the places at a table or in a queue). Grids fill from the first free slot and remember across
// restarts how many of their slots were occupied; a restart refills that many from the first slot on.

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "player/TheItem.h"

#include <string>
#include <vector>

namespace game {

class Slot;

class SlotManager : public platform::Component {
    ORBIT_COMPONENT(SlotManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<SlotManager>& t);

    // --- room. `Checker` and `Assignee` are whoever asks; the checker is not looked at.
    // The first slot in array order without an owner, or none.
    Slot* CheckAvaiableSlots(platform::SceneObject* Checker);
    Slot* AssignSlot(platform::SceneObject* Assignee);
    void RemoveSlotOwner(Slot* _slot);

    // --- counts, kept in AssignedSlots_ and TotalSlots_
    int GetAssignedSlots();
    int GetTotalSlots();

    // --- saved count
    // Writes the occupied count under the grid's preference key.
    void Save();
    // Tells the grid's listeners that its contents changed, then saves.
    void _Refresh();

    // --- filling
    // Every slot gets a fresh object from the tray pool: of fillobjs[i] when fillobjs is not empty
    // (one template per slot), else of fillObj. A slot's old owner is simply replaced.
    void Fill(platform::SceneObject* fillObj, const std::vector<platform::ObjectRef>& fillobjs);
    // Puts back the saved number of objects of ObjPref, from the first slot on.
    void SpawnSaved();

    // Room for the preference key composed at start, made ahead for a grid in a pool's stock.
    void prepare() override;
    void onStart() override;

    std::vector<platform::Ref<Slot>> Slots;  // in fill order
    int AssignedSlots_ = 0;                  // as last counted by GetAssignedSlots
    int TotalSlots_ = 0;                     // as last counted by GetTotalSlots
    platform::CallbackList Refresh;          // run by _Refresh
    // A name part from the scene data; at start it becomes the whole preference key (unless the grid
    // fills itself at start).
    std::string prefname;
    platform::ObjectRef ObjPref;    // what a restart puts back; none restores nothing
    Step TargetStep = Step::Empty;  // the step restored cups are given
    bool IsStartFill = false;       // fill every slot at start instead of restoring

private:
    std::string key_;  // where the key is composed; then it trades places with prefname
};

}  // namespace game
