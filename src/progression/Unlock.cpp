/*
 * Picks which of three scene objects stands at a purchase: the level lock, the unbought version or
 * the bought one. The record is kept in saved preferences under a key composed once. Starting
 * feeds the saved pour to the spending point and then refreshes; a refresh writes the pour back
 * and reads the bought mark. Buying and resetting change that mark first and leave the display to
 * the refresh.
 */
#include "progression/Unlock.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "meta/TasksMan.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "progression/Level.h"
#include "progression/LevelLock.h"
#include "progression/SpendMoney.h"
#include "services/Analytics_Man.h"

namespace game {

ORBIT_REGISTER(Unlock)

void Unlock::declare(platform::TypeBuilder<Unlock>& t) {
    t.field("LevelLockObj", &Unlock::LevelLockObj);
    t.field("LockedObj", &Unlock::LockedObj);
    t.field("UnlockObj", &Unlock::UnlockObj);
    t.field("_spendMoney", &Unlock::_spendMoney);
    t.field("PrefName", &Unlock::PrefName);
    t.field("Type", &Unlock::Type);
    t.op("Refresh", &Unlock::Refresh);
    t.op("_Unlock", &Unlock::_Unlock);
    t.op("ResetLock", &Unlock::ResetLock);
}

namespace {

void Show(const platform::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

// PrefName is both input and result, so composed_ stops a second call from building a key out of a
// key. Sibling indexes go into it: reordering objects in the scene can part an unlock from its
// saves.
void Unlock::ComposeKey() {
    if (composed_) return;
    composed_ = true;
    const Level* level = getComponentInParent<Level>();
    const platform::SceneObject* parent = object().parent();
    PrefName = keys::UnlockKey(level ? level->WhichLevel : 0, parent ? parent->siblingIndex() : 0,
                               object().siblingIndex(), PrefName);
}

void Unlock::onStart() {
    ComposeKey();
    if (!LevelLockObj || !LevelLockObj->getComponent<LevelLock>())
        platform::Log::error("Unlock " + PrefName + " has no level lock");
    // The saved pour is read before Refresh runs, because Refresh writes the point's CashAmount
    // over it.
    if (SpendMoney* point = _spendMoney.get())
        point->SetAmount(platform::Prefs::getFloat(keys::SavedCostKey(PrefName)));
    Refresh();
}

void Unlock::Refresh() {
    ComposeKey();
    SpendMoney* point = _spendMoney.get();
    if (point) platform::Prefs::setFloat(keys::SavedCostKey(PrefName), point->CashAmount);
    const LevelLock* lock = LevelLockObj ? LevelLockObj->getComponent<LevelLock>() : nullptr;
    // A closed level lock wins even over a bought unlock; the pour has been saved by then all the
    // same.
    if (lock && lock->IsLocked()) {
        Show(LevelLockObj, true);
        Show(LockedObj, false);
        Show(UnlockObj, false);
        return;
    }
    // A cost of 0 counts as bought with no mark saved.
    const bool bought = platform::Prefs::getInt(PrefName) != 0 || (point && point->MaxAmount == 0);
    Show(UnlockObj, bought);
    Show(LockedObj, !bought);
    Show(LevelLockObj, false);
}

void Unlock::_Unlock() {
    ComposeKey();
    platform::Prefs::setInt(PrefName, 1);
    Refresh();
    GameManager* gm = GameManager::instance.get();
    if (TasksMan* tasks = TasksMan::Live()) {
        if (Type == UnlockType::Helper) tasks->TaskProgressAdd(TaskType::HireWorker, 1);
        if (Type == UnlockType::DriveThrough) tasks->TaskProgressAdd(TaskType::DriveThroughUnlock, 1);
    }
    if (Analytics_Man* analytics = gm ? gm->analytics_Man.get() : nullptr)
        analytics->Progression(2, PrefName);
}

// Looks at the saved mark alone, under PrefName as it stands, so the key must be composed before
// this is asked.
bool Unlock::IsUnlocked() const {
    return platform::Prefs::getInt(PrefName) == 1;
}

void Unlock::ResetLock() {
    ComposeKey();
    platform::Prefs::setInt(PrefName, 0);
    if (SpendMoney* point = _spendMoney.get()) point->ResetTimer();
    Refresh();
}

}  // namespace game
