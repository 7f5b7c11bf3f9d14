/*
 * Holds one pending reward between showing and giving. ShowReward stores a copy of the task with
 * its source, and GiveReward takes it out, pays any cash, closes the panel and then passes control
 * on, to the task list's NextTask or to the gift's Collected. SkipReward drops the reward without
 * paying. The pending reward is the guard, so GiveReward without a prior ShowReward does nothing.
 */
#include "meta/TaskReward.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "meta/Challenge_Gift.h"
#include "meta/TasksMan.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/Analytics_Man.h"

namespace game {

ORBIT_REGISTER(TaskReward)

void TaskReward::declare(platform::TypeBuilder<TaskReward>& t) {
    t.field("CashRewardObj", &TaskReward::CashRewardObj);
    t.field("SkinRewardObj", &TaskReward::SkinRewardObj);
    t.field("CarRewardObj", &TaskReward::CarRewardObj);
    t.field("CashText", &TaskReward::CashText);
    t.field("CashIcon", &TaskReward::CashIcon);
    t.field("CarIconImg", &TaskReward::CarIconImg);
    t.field("TargetCar", &TaskReward::TargetCar);
    t.field("ClaimBtn", &TaskReward::ClaimBtn);
    t.field("_IsTask", &TaskReward::_IsTask);
    t.field("challenge_Gift", &TaskReward::challenge_Gift);
    t.op("GiveReward", &TaskReward::GiveReward);
    t.op("SkipReward", &TaskReward::SkipReward);
    t.op("ClaimReward", &TaskReward::ClaimReward);
}

namespace {

void Show(const platform::ObjectRef& target, bool shown) {
    if (target) target->setActive(shown);
}

}  // namespace

void TaskReward::ShowReward(const TheTask& RewardTask, bool IsTask, Challenge_Gift* challengeGift) {
    challenge_Gift = challengeGift;
    _IsTask = IsTask;
    Show(CashRewardObj, false);
    Show(SkinRewardObj, false);
    Show(CarRewardObj, false);
    if (RewardTask.rewardType == RewardType::Cash) {
        Show(CashRewardObj, true);
        Show(CashIcon, true);
        if (platform::Text* text = CashText.get()) text->setText(std::to_string(RewardTask.CashAmount));
    }
    _RewardTask = RewardTask;
    // The panel has to be up for a gift's claim button to be pressed.
    object().setActive(true);
}

void TaskReward::GiveReward() {
    if (!_RewardTask) return;
    // Copied out before the reset, which destroys the stored task. Emptying it ahead of the
    // payment makes a second call return above, so nothing is paid twice.
    const TheTask reward = *_RewardTask;
    _RewardTask.reset();
    GameManager* gm = GameManager::instance.get();
    if (reward.rewardType == RewardType::Cash) {
        const platform::Vec3 from = CashIcon ? CashIcon->position() : object().position();
        Show(CashIcon, false);
        if (CashMan* cash = gm ? gm->cashman.get() : nullptr; cash && reward.CashAmount > 0) {
            // An amount of 47 makes 4 icons of 10 and 7 of 1, which add up to the full reward.
            cash->SpawnCash(from, reward.CashAmount / 10, 10);
            cash->SpawnCash(from, reward.CashAmount % 10, 1);
        }
    }
    object().setActive(false);
    if (_IsTask) {
        // Logged before NextTask, which raises the saved index; afterwards it would name the
        // following task.
        if (Analytics_Man* analytics = gm ? gm->analytics_Man.get() : nullptr)
            analytics->Progression(2, std::to_string(TasksMan::SavedActiveTask()) + "_Task Complete");
        if (TasksMan* man = TasksMan::Live()) man->NextTask();
    } else if (Challenge_Gift* gift = challenge_Gift.get()) {
        gift->Collected();
    }
}

void TaskReward::SkipReward() {
    // Read before the reset. Without it, skipping after the reward was given would advance the
    // list a second time.
    const bool pending = _RewardTask.has_value();
    _RewardTask.reset();
    object().setActive(false);
    if (pending && _IsTask)
        if (TasksMan* man = TasksMan::Live()) man->NextTask();
}

}  // namespace game
