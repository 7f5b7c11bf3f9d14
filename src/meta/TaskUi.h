#pragma once

// One task panel: the goal with its number drawn green, a progress bar, "n/m", and the task's number.
// It slides in from the left and stays; once the target is reached its gift bounces, a star flies in
// and the reward is given two seconds later; then it holds for a second, slides out over three and
// hides itself, back in the pool.

#include "meta/TheTask.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace game {

class TaskUi : public platform::Component {
    ORBIT_COMPONENT(TaskUi, platform::Component)
public:
    static void declare(platform::TypeBuilder<TaskUi>& t);

    // The goal text of a task, with its target drawn green.
    static std::string GoalText(const TheTask& task);

    void SetUp(const TheTask& task);
    void Refresh();
    void ShowFlash();
    // Waits in steps of 2 s while the tutorial runs.
    void ShowTaskDone();
    void LatReward();
    void GiftPressed();
    // Sends the panel out.
    void Close();
    void CheckDone();
    void ConfirmCheck();

    void tick() override;

    platform::Ref<platform::Text> TaskText;
    // 3 on arrival; a leaving panel counts it down: from 1 it holds, below 0 it slides out, below -3
    // it hides.
    float showtimestamp = 0;
    platform::ObjectRef Holder;  // the sliding part
    float Speed = 5;
    bool TaskDone = false;
    bool RewardClaimed = false;  // the panel may leave
    TheTask _Task;
    int TaskIndex = -1;  // place of _Task in the list ("ActiveTask" when it was set up)
    platform::Ref<platform::UiImage> SliderImg;
    platform::Ref<platform::Text> ProgressText;
    platform::ObjectRef GiftObj;  // with an animation controller and a button
    platform::ObjectRef flashObj;
    float FlashTimestamp = 0;  // game clock: the flash ends
    platform::Ref<platform::Text> LevelText;
    bool used = false;  // the reward sequence has started
};

}  // namespace game
