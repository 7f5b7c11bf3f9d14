#include "progression/SubArea.h"

#include "core/SavedKeys.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Sprite.h"
#include "progression/Level.h"
#include "stations/Harvestable.h"

namespace game {

ORBIT_REGISTER(SubArea)

void SubArea::declare(platform::TypeBuilder<SubArea>& t) {
    t.field("TheIcon", &SubArea::TheIcon);
    t.field("harvestables", &SubArea::harvestables);
    t.field("DoneCount", &SubArea::DoneCount);
    t.field("TheProgress", &SubArea::TheProgress);
    t.field("IsDone", &SubArea::IsDone);
    t.field("Which", &SubArea::Which);
    t.field("Unlocked", &SubArea::Unlocked);
    t.field("LockObj", &SubArea::LockObj);
    t.op("SetUp", &SubArea::SetUp);
    t.op("AddDone", &SubArea::AddDone);
    t.op("Refresh", &SubArea::Refresh);
}

// Without its set-up at start a region would stay locked for good and its plants never harvested.
void SubArea::onStart() {
    SetUp();
}

int SubArea::ActiveSubArea() const {
    const Level* level = getComponentInParent<Level>();
    return level ? level->ActiveSubArea : 0;
}

void SubArea::SetUp() {
    DoneCount = platform::Prefs::getFloat(keys::DoneCountKey(Which));
    Refresh();
}

void SubArea::AddDone() {
    DoneCount += 1;
    platform::Prefs::setFloat(keys::DoneCountKey(Which), DoneCount);
    Refresh();
}

void SubArea::Refresh() {
    // A region without plants shows no progress rather than dividing by nothing.
    TheProgress = harvestables.empty() ? 0.0f : DoneCount / static_cast<float>(harvestables.size());
    if (TheProgress >= 1) IsDone = true;
    if (ActiveSubArea() >= Which) Unlocked = true;
    if (LockObj) LockObj->setActive(!Unlocked);
}

// A developer aid: holding "Jump" works the open region one unit a frame.
void SubArea::tick() {
    if (Unlocked && ActiveSubArea() == Which && platform::Input::getButton("Jump")) AddDone();
}

}  // namespace game
