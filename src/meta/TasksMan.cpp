/*
 * Keeps the task list's progress in saved values and mirrors it outward. A report goes to the
 * matching gifts, then, if the list is shown and the type fits the current task, into the saved
 * amount, from there into Tasks, and from Tasks into the shown panels, whose Refresh may start
 * completion. Completion comes back through the reward panel to NextTask, which closes the panel,
 * saves the next index, shows that task and refreshes the level locks. Panels come from a pool in
 * which a hidden panel is a free one, so activeSelf doubles as the in-use mark.
 */
#include "meta/TasksMan.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "meta/Challenge_Gift.h"
#include "meta/Star.h"
#include "meta/TaskReward.h"
#include "meta/TaskUi.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "progression/LevelLock.h"
#include "progression/Unlock.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(TasksMan)

void TasksMan::declare(platform::TypeBuilder<TasksMan>& t) {
    t.field("_ChallengeUIPref", &TasksMan::_ChallengeUIPref);
    t.field("SpawnPos", &TasksMan::SpawnPos);
    t.field("StarSpawnPos", &TasksMan::StarSpawnPos);
    t.field("Tasks", &TasksMan::Tasks);
    t.field("ActiveTaskUi", &TasksMan::ActiveTaskUi);
    t.field("_TaskReward", &TasksMan::_TaskReward);
    t.field("ChallengeGifts", &TasksMan::ChallengeGifts);
    t.field("DebugTaskType", &TasksMan::DebugTaskType);
    t.field("DriveThrough", &TasksMan::DriveThrough);
    t.field("StarPref", &TasksMan::StarPref);
    t.op("NextTask", &TasksMan::NextTask);
    t.op("ShowChallenge", &TasksMan::ShowChallenge);
    t.op("RefreshTasks", &TasksMan::RefreshTasks);
    t.op("RefreshLevelLock", &TasksMan::RefreshLevelLock);
    t.op("Activate", &TasksMan::Activate);
    t.op("Refresh", &TasksMan::Refresh);
}

TasksMan* TasksMan::Live() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->tasksMan.get() : nullptr;
}

int TasksMan::SavedActiveTask() {
    // ShowChallenge casts this to size_t to index Tasks, so a negative value must not get through.
    return std::max(0, platform::Prefs::getInt(keys::ActiveTask));
}

bool TasksMan::TutorialRunning() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return false;
    // Reached through the base type: the tutorial's own header lies in a folder above this one.
    const platform::Component* tutorial =
        platform::Ref<platform::Component>::fromHandle(gm->poiMan.handle()).get();
    // A tutorial under a hidden parent counts as not running.
    return tutorial && tutorial->object().activeInHierarchy();
}

void TasksMan::onStart() {
    Pool.clear();
    if (const platform::SceneObject* panel = _ChallengeUIPref.get()) {
        for (int i = 0; i < kPanels; ++i) {
            platform::SceneObject* copy = platform::world().copy(*panel, SpawnPos.get());
            copy->setActive(false);
            Pool.push_back(copy->ref());
        }
    }
    // Progress is loaded before ShowChallenge, because that copies the task by value; the other
    // way round the panel would open without the saved amount.
    RefreshTasks();
    if (!ActiveTask) ShowChallenge();
    // A player who has finished the tutorial, or meets a game without one, finds the list on.
    Refresh();
}

void TasksMan::tick() {
    if (ActiveTask && platform::Input::getKey(platform::Key::V)) TaskProgressAdd(ActiveTask->Type, 1);
}

void TasksMan::TaskProgressAdd(TaskType Type, int Amount) {
    // Must stay above the return below, or gifts would miss reports made while the list is hidden
    // or on another type.
    RefreshChallengeGifts(Type, Amount);
    if (!SpawnPos || !SpawnPos->activeInHierarchy() || !ActiveTask || ActiveTask->Type != Type) return;
    const std::string key = keys::TaskAmountKey(SavedActiveTask());
    platform::Prefs::setFloat(key, platform::Prefs::getFloat(key) + static_cast<float>(Amount));
    RefreshTasks();
    for (const platform::ObjectRef& entry : Pool) {
        platform::SceneObject* panel = entry.get();
        TaskUi* ui = panel && panel->activeSelf() ? panel->getComponent<TaskUi>() : nullptr;
        if (!ui) continue;
        // With 3 saved and a report of 1, the store and Tasks hold 4, and the panel takes 4 by its
        // own index. A panel that is sliding out thus keeps its own task's amount, not the current
        // one's.
        if (ui->TaskIndex >= 0 && ui->TaskIndex < static_cast<int>(Tasks.size()))
            ui->_Task.Amount = Tasks[static_cast<size_t>(ui->TaskIndex)].Amount;
        ui->Refresh();
    }
    if (TaskUi* ui = ActiveTaskUi.get()) ui->ShowFlash();
}

void TasksMan::NextTask() {
    // Closed first, because ShowChallenge points ActiveTaskUi at the new panel.
    if (TaskUi* ui = ActiveTaskUi.get()) ui->Close();
    const int next = SavedActiveTask() + 1;
    // Saved even past the end: finishing the last of 5 tasks stores 5, which ShowChallenge at the
    // next start takes as nothing left to show.
    platform::Prefs::setInt(keys::ActiveTask, next);
    if (next < static_cast<int>(Tasks.size())) {
        ShowChallenge();
    } else {
        // Nothing is left to count toward.
        ActiveTask.reset();
        ActiveTaskUi.reset();
    }
    // Comes after the save, so the locks see the new count.
    RefreshLevelLock();
}

void TasksMan::ShowChallenge() {
    const int index = SavedActiveTask();
    if (index >= static_cast<int>(Tasks.size())) return;
    ActiveTask = Tasks[static_cast<size_t>(index)];
    platform::SceneObject* panel = GetUi();
    TaskUi* shown = panel ? panel->getComponent<TaskUi>() : nullptr;
    if (shown) {
        ActiveTaskUi = shown;
        shown->SetUp(*ActiveTask);
        panel->setAsLastSibling();
        panel->setActive(true);
        if (GameManager* gm = GameManager::instance.get()) gm->PlaySound(SoundType::Notification);
    }
    for (const platform::ObjectRef& entry : Pool) {
        platform::SceneObject* other = entry.get();
        // The new panel is skipped, as closing it would send it out as soon as it arrived.
        if (!other || other == panel || !other->activeSelf()) continue;
        if (TaskUi* ui = other->getComponent<TaskUi>()) ui->Close();
    }
}

void TasksMan::RefreshTasks() {
    for (size_t i = 0; i < Tasks.size(); ++i)
        Tasks[i].Amount = platform::Prefs::getFloat(keys::TaskAmountKey(static_cast<int>(i)));
}

void TasksMan::RefreshLevelLock() {
    std::erase_if(LevelLocks,
                  [](const platform::Ref<LevelLock>& lock) { return !lock || lock->isDestroyed(); });
    // A lock's show may make or free objects, so the list is walked from a copy.
    const std::vector<platform::Ref<LevelLock>> locks = LevelLocks;
    // Checked again, since an earlier lock's refresh may have destroyed this one.
    for (const platform::Ref<LevelLock>& entry : locks)
        if (LevelLock* lock = entry.get(); lock && !lock->isDestroyed()) lock->Refresh();
}

void TasksMan::RefreshChallengeGifts(TaskType Type, int Amount) {
    for (const platform::Ref<Challenge_Gift>& entry : ChallengeGifts)
        if (Challenge_Gift* gift = entry.get(); gift && gift->_Task.Type == Type) gift->AddChallenge(Amount);
}

void TasksMan::Activate() {
    // Saved before Refresh, which then takes its early return; the two call each other, and
    // without the saved 1 they would not stop.
    platform::Prefs::setInt(keys::TasksActivated, 1);
    Refresh();
}

void TasksMan::Refresh() {
    if (platform::Prefs::getInt(keys::TasksActivated) != 0) {
        if (SpawnPos) SpawnPos->setActive(true);
        return;
    }
    if (SpawnPos) SpawnPos->setActive(false);
    // Until the guided tutorial switches the list on as it ends, a finished tutorial, or a game with
    // no tutorial to wait for, switches it on here.
    const bool tutorialDone = platform::Prefs::getInt(keys::Tutorial) == 1;
    const GameManager* gm = GameManager::instance.get();
    // Only the tutorial's existence counts here, so a hidden one still has to be waited for.
    const bool noTutorial = !gm || !platform::Ref<platform::Component>::fromHandle(gm->poiMan.handle());
    if (platform::Prefs::getInt(keys::FirstTestDriveStart) == 1 || tutorialDone || noTutorial) Activate();
}

platform::SceneObject* TasksMan::GetUi() const {
    for (const platform::ObjectRef& entry : Pool)
        if (platform::SceneObject* panel = entry.get(); panel && !panel->activeSelf()) return panel;
    return nullptr;
}

void TasksMan::SpawnStar(platform::SceneObject* /*transform*/) {
    platform::Log::info("StarSpawned");
    const platform::SceneObject* pref = StarPref.get();
    if (!pref) return;
    platform::SceneObject* copy = platform::world().copy(*pref, StarSpawnPos.get());
    Star* star = copy->getComponent<Star>();
    if (!star) {
        platform::world().destroy(copy);
        return;
    }
    const TaskUi* ui = ActiveTaskUi.get();
    const platform::Text* number = ui ? ui->LevelText.get() : nullptr;
    // Without a number to aim at the star gets no target, and its tick destroys it once the jitter
    // ends.
    star->Target = number ? &number->object() : nullptr;
    star->multiplier = 1;
    // The same wait SetUp gives for place 1: 1 + 1/100 s.
    star->WaitTimestamp = platform::Time::time() + 1.01f;
}

}  // namespace game
