#pragma once

// A station input that takes items from a carried stack: a counter's shelf, the blender's hopper, a
// dustbin, an animal's trough. It keeps its items in a column, bottom first, tells the stack whether
// it is full, and remembers how many it held. In pack mode each item goes into a pack, and a new pack
// from the pool goes on top once the top one is full.

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "player/TheItem.h"

#include <string>
#include <vector>

namespace game {

class Timer;

// How carried stacks give to a receiver: thrown items are kept by a dustbin or eaten by an animal.
enum class RemoverType { Normal, Dustbin, Animal };
ORBIT_ENUM(RemoverType, Normal, Dustbin, Animal)

class StackRemover : public platform::Component {
    ORBIT_COMPONENT(StackRemover, platform::Component)
public:
    static void declare(platform::TypeBuilder<StackRemover>& t);

    // --- taking
    // Full takes nothing more. While something keeps asking a full receiver it shows "STUCK".
    bool IsFull();
    void AddStack(platform::SceneObject* Which);
    // Counts as full for `TheT` seconds, whatever it holds.
    void AddFullTimestamp(float TheT);

    // --- giving back
    void RemoveLastStack();
    void RemoveSpecificStack(platform::SceneObject* Which);

    // --- column and saved count
    // Lines the entries up 0.5 apart upward from the receiver, by flight or at once.
    void Refresh();
    void Save();
    // Puts back the saved number of copies of ObjPref, at most MaxSize.
    void SpawnSaved();

    void onStart() override;

    RemoverType TheType = RemoverType::Normal;
    std::vector<platform::ObjectRef> Stacks;  // items, or packs in pack mode, bottom first
    platform::Ref<Timer> TheTimer;            // when set, worked full before the receiver takes anything
    Step TargetStep = Step::Empty;  // the only step a Normal receiver accepts; also of restored cups
    int MaxSize = 5;                // items, or packs in pack mode
    bool UseMax = false;            // the receiver can be full at all
    bool CanShowStuck = true;
    platform::ObjectRef StackPos;      // where received items are parented; the goal of thrown items
    platform::ObjectRef Notification;  // the live "STUCK" notification
    platform::CallbackList SuccessaddAction;
    platform::CallbackList addAction;
    platform::ObjectRef ObjPref;         // what SpawnSaved copies
    std::string prefname;                // key of the saved entry count, used as it stands
    bool CanLerp = true;                 // line items up by flight rather than by placing them
    float AddedTimestamp = 0;            // game clock of the last AddStack
    platform::ObjectRef PackHolderPref;  // set: the receiver works in packs
    float fulltimestamp = 0;             // game clock: full until then
    bool ReverseAdd = false;             // new items go to the bottom

private:
    platform::SceneObject* NewPack();
    void ReserveColumn();
    int reservedFor_ = 0;  // the most the column has room for
};

}  // namespace game
