#pragma once

// The reward panel. A task's reward is given the moment it is shown; a gift's waits for the claim
// button. A cash reward flies from the panel into the coin counter as icons of 10 and of 1.

#include "meta/TheTask.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <optional>

namespace platform {
class Button;
class Text;
class UiImage;
}  // namespace platform

namespace game {

class Challenge_Gift;

class TaskReward : public platform::Component {
    ORBIT_COMPONENT(TaskReward, platform::Component)
public:
    static void declare(platform::TypeBuilder<TaskReward>& t);

    // Shows the panel with what `RewardTask` gives; `IsTask` tells the task list's reward from a gift's.
    void ShowReward(const TheTask& RewardTask, bool IsTask, Challenge_Gift* challengeGift);
    // Pays the shown reward once and closes the panel: a task moves the list on, a gift is collected.
    void GiveReward();
    void SkipReward();
    void ClaimReward() {}

    platform::ObjectRef CashRewardObj;
    platform::ObjectRef SkinRewardObj;
    platform::ObjectRef CarRewardObj;
    platform::Ref<platform::Text> CashText;
    platform::ObjectRef CashIcon;        // where the paid icons start
    std::optional<TheTask> _RewardTask;  // the reward waiting to be given; none once given
    platform::Ref<platform::UiImage> CarIconImg;
    platform::ObjectRef TargetCar;
    platform::Ref<platform::Button> ClaimBtn;
    bool _IsTask = false;
    platform::Ref<Challenge_Gift> challenge_Gift;
};

}  // namespace game
