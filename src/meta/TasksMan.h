#pragma once

// The task list: one goal at a time in a panel that slides in at the top left, counted from the
// progress reports game actions send by task type. "ActiveTask" (saved) is the number of completed
// tasks; completing one opens the level locks that wait for that count. The challenge gifts hear
// every report too, whether or not the list is switched on.
// Developer key: V held adds 1 to the current task every frame.

#include "meta/TheTask.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <optional>
#include <vector>

namespace game {

class Challenge_Gift;
class LevelLock;
class TaskReward;
class TaskUi;
class Unlock;

class TasksMan : public platform::Component {
    ORBIT_COMPONENT(TasksMan, platform::Component)
public:
    static void declare(platform::TypeBuilder<TasksMan>& t);

    static constexpr int kPanels = 10;

    // The single entry for progress reports.
    void TaskProgressAdd(TaskType Type, int Amount);
    // Completes the current task and shows the next.
    void NextTask();
    // Shows the task at index "ActiveTask".
    void ShowChallenge();
    // Loads every task's progress.
    void RefreshTasks();
    void RefreshLevelLock();
    void RefreshChallengeGifts(TaskType Type, int Amount);
    // Switches the list on for good.
    void Activate();
    // Shows or hides the list by the saved switch; switches it on once nothing is left to wait for.
    void Refresh();
    // The first panel of the pool that is not shown; none when all are.
    platform::SceneObject* GetUi() const;
    // A star flies from StarSpawnPos into the current panel's number (the argument is not used).
    void SpawnStar(platform::SceneObject* transform);

    // The live game's task list; none without a game manager or a list.
    static TasksMan* Live();
    // "ActiveTask" as the list reads it: a stored value below 0 counts as 0.
    static int SavedActiveTask();
    // The guided tutorial is running: its manager is there and shown.
    static bool TutorialRunning();

    void onStart() override;
    void tick() override;

    platform::ObjectRef _ChallengeUIPref;  // template of one panel (carries a TaskUi)
    platform::ObjectRef SpawnPos;          // parent of the panels; shown while the list is on
    platform::ObjectRef StarSpawnPos;
    std::vector<platform::ObjectRef> Pool;  // the panels, made at start
    std::vector<TheTask> Tasks;
    std::optional<TheTask> ActiveTask;  // none until the first task shows and after the last one
    platform::Ref<TaskUi> ActiveTaskUi;
    platform::Ref<TaskReward> _TaskReward;
    std::vector<platform::Ref<Challenge_Gift>> ChallengeGifts;
    TaskType DebugTaskType = TaskType::CarryCups;  // the last gift pressed; only for looking at
    // Filled by the level locks as they start; a lock that is destroyed with its level drops out.
    std::vector<platform::Ref<LevelLock>> LevelLocks;
    platform::Ref<Unlock> DriveThrough;  // not read
    platform::ObjectRef StarPref;        // template of the flying star (carries a Star)
};

}  // namespace game
