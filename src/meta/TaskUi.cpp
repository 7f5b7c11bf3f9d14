/*
 * Drives one task panel from its own copy of the task. SetUp fills the copy and resets the flags,
 * and Refresh redraws it and starts completion once the amount reaches the target. Completion runs
 * through ShowTaskDone, a delayed LatReward and the reward panel, whose payment makes the task
 * list call Close on the panel. The movement is done in tick: showtimestamp picks sliding in,
 * holding or sliding out, and counts down only while both TaskDone and RewardClaimed are set.
 */
#include "meta/TaskUi.h"

#include "meta/TaskReward.h"
#include "meta/TasksMan.h"
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(TaskUi)

void TaskUi::declare(platform::TypeBuilder<TaskUi>& t) {
    t.field("TaskText", &TaskUi::TaskText);
    t.field("showtimestamp", &TaskUi::showtimestamp);
    t.field("Holder", &TaskUi::Holder);
    t.field("Speed", &TaskUi::Speed);
    t.field("TaskDone", &TaskUi::TaskDone);
    t.field("RewardClaimed", &TaskUi::RewardClaimed);
    t.field("_Task", &TaskUi::_Task);
    t.field("TaskIndex", &TaskUi::TaskIndex);
    t.field("SliderImg", &TaskUi::SliderImg);
    t.field("ProgressText", &TaskUi::ProgressText);
    t.field("GiftObj", &TaskUi::GiftObj);
    t.field("flashObj", &TaskUi::flashObj);
    t.field("FlashTimestamp", &TaskUi::FlashTimestamp);
    t.field("LevelText", &TaskUi::LevelText);
    t.field("used", &TaskUi::used);
    t.op("Refresh", &TaskUi::Refresh);
    t.op("ShowFlash", &TaskUi::ShowFlash);
    t.op("ShowTaskDone", &TaskUi::ShowTaskDone);
    t.op("LatReward", &TaskUi::LatReward);
    t.op("GiftPressed", &TaskUi::GiftPressed);
    t.op("Close", &TaskUi::Close);
    t.op("CheckDone", &TaskUi::CheckDone);
    t.op("ConfirmCheck", &TaskUi::ConfirmCheck);
}

namespace {

constexpr platform::Vec3 kOut{-1000, 0, 0};

std::string Green(float target) {
    return "<color=#00ff00ff>" + platform::formatPlain(target) + "</color>";
}

}  // namespace

std::string TaskUi::GoalText(const TheTask& task) {
    switch (task.Type) {
        case TaskType::CarryCups:
            return "CARRY " + Green(task._MaxAmount) + " CUPS";
        case TaskType::Sell:
            return "SELL " + Green(task._MaxAmount) + " CUPS";
        case TaskType::CarryCrate:
            return "CARRY " + Green(task._MaxAmount) + " CRATES";
        case TaskType::HireWorker:
            return "HIRE " + Green(task._MaxAmount) + " WORKERS";
        case TaskType::DriveThroughUnlock:
            return "UNLOCK " + Green(task._MaxAmount) + " DRIVE THROUGH";
    }
    return "TheTask";
}

void TaskUi::SetUp(const TheTask& task) {
    _Task = task;
    // The index comes from the saved count, not from the task, so the caller must have stored the
    // new count before this runs; NextTask does so.
    TaskIndex = TasksMan::SavedActiveTask();
    used = false;
    TaskDone = false;
    RewardClaimed = false;
    if (Holder) Holder->setLocalPosition(kOut);
    // Stays at 3 until the panel is closed, which keeps tick easing it toward its place.
    showtimestamp = 3;
    if (platform::SceneObject* gift = GiftObj.get()) {
        if (auto* animator = gift->getComponent<platform::Animator>()) {
            animator->reset();
            animator->Play("Rest");
        }
        if (auto* button = gift->getComponent<platform::Button>()) button->setInteractable(false);
    }
    object().setActive(true);
    // May start completion at once when the saved progress already meets the target.
    Refresh();
    if (platform::Text* number = LevelText.get()) number->setText(std::to_string(TaskIndex + 1));
}

void TaskUi::Refresh() {
    if (platform::Text* text = TaskText.get()) text->setText(GoalText(_Task));
    // 5 of 20 fills a quarter of the bar. A target of 0 counts as full, which avoids dividing by
    // it.
    if (platform::UiImage* fill = SliderImg.get())
        fill->setFillAmount(_Task._MaxAmount != 0 ? _Task.Amount / _Task._MaxAmount : 1);
    if (platform::Text* text = ProgressText.get())
        text->setText(platform::formatPlain(_Task.Amount) + "/" + platform::formatPlain(_Task._MaxAmount));
    if (_Task.Amount >= _Task._MaxAmount) ShowTaskDone();
}

void TaskUi::ShowFlash() {
    // A further report during the flash moves its end to 1 s from then.
    FlashTimestamp = platform::Time::time() + 1;
    if (auto* animator = getComponent<platform::Animator>()) {
        animator->reset();
        animator->Play("Flash");
    }
    if (flashObj) flashObj->setActive(true);
}

void TaskUi::ShowTaskDone() {
    if (TasksMan::TutorialRunning()) {
        // A retry already waiting covers this completion too.
        if (!isInvokingLater("ShowTaskDone")) invokeLater("ShowTaskDone", 2);
        return;
    }
    TaskDone = true;
    if (platform::SceneObject* gift = GiftObj.get()) {
        gift->setActive(true);
        if (auto* animator = gift->getComponent<platform::Animator>()) animator->Play("Bounce");
    }
    // Refresh comes here again on reports past the target; this stops a second star and a second
    // reward.
    if (used) return;
    used = true;
    if (TasksMan* man = TasksMan::Live()) man->SpawnStar(&object());
    invokeLater("LatReward", 2);
}

void TaskUi::LatReward() {
    // GiftPressed has to come first: it stores the reward that GiveReward pays, and GiveReward
    // returns when none is stored.
    GiftPressed();
    if (TasksMan* man = TasksMan::Live())
        if (TaskReward* reward = man->_TaskReward.get()) reward->GiveReward();
}

void TaskUi::GiftPressed() {
    if (TasksMan* man = TasksMan::Live())
        if (TaskReward* reward = man->_TaskReward.get()) reward->ShowReward(_Task, true, nullptr);
}

void TaskUi::Close() {
    TaskDone = true;
    RewardClaimed = true;
    // From 1 the panel holds until 0, then slides out until -3, so it hides about 4 s after the
    // call. Calling again starts the count over.
    showtimestamp = 1;
}

void TaskUi::CheckDone() {
    if (!TaskDone) Refresh();
}

void TaskUi::ConfirmCheck() {
    platform::SceneObject* gift = GiftObj.get();
    const auto* button = gift ? gift->getComponent<platform::Button>() : nullptr;
    if (!button || !button->interactable()) return;
    gift->setActive(true);
    if (auto* animator = gift->getComponent<platform::Animator>()) animator->Play("Bounce");
}

void TaskUi::tick() {
    const float now = platform::Time::time();
    const float dt = platform::Time::deltaTime();
    if (flashObj && flashObj->activeSelf() && now > FlashTimestamp) {
        flashObj->setActive(false);
        // One swell is the flash; the panel rests until the next one.
        if (auto* animator = getComponent<platform::Animator>()) animator->Play("Rest");
    }
    if (TaskDone && RewardClaimed) showtimestamp -= dt;
    platform::SceneObject* holder = Holder.get();
    if (showtimestamp >= 1) {
        // At the default Speed of 5 and a 0.02 s frame this covers a tenth of the remaining way,
        // so the panel slows as it arrives.
        if (holder)
            holder->setLocalPosition(platform::math::Lerp(holder->localPosition(), {0, 0, 0}, Speed * dt));
    } else if (showtimestamp < 0) {
        // Half the arrival speed: a twentieth of the remaining way in the same frame.
        if (holder)
            holder->setLocalPosition(platform::math::Lerp(holder->localPosition(), kOut, Speed * 0.5f * dt));
        if (showtimestamp < -3) object().setActive(false);
    }
}

}  // namespace game
