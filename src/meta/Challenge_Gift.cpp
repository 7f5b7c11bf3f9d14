/*
 * Keeps a gift's progress and done mark in saved values keyed by sibling index. A report is added
 * to the saved amount, and Refresh copies that amount into _Task and the texts. The ready check
 * reads this copy and hands the task to the reward panel, which calls Collected when it pays; the
 * done mark then hides the gift.
 */
#include "meta/Challenge_Gift.h"

#include "core/SavedKeys.h"
#include "meta/TaskReward.h"
#include "meta/TasksMan.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"

namespace game {

ORBIT_REGISTER(Challenge_Gift)

void Challenge_Gift::declare(platform::TypeBuilder<Challenge_Gift>& t) {
    t.field("_Task", &Challenge_Gift::_Task);
    t.field("HeaderText", &Challenge_Gift::HeaderText);
    t.field("TaskText", &Challenge_Gift::TaskText);
    t.op("DoneCheck", &Challenge_Gift::DoneCheck);
    t.op("Refresh", &Challenge_Gift::Refresh);
    t.op("CheckReady", &Challenge_Gift::CheckReady);
    t.op("Collected", &Challenge_Gift::Collected);
}

namespace {

const char* Header(TaskType type) {
    switch (type) {
        case TaskType::CarryCups:
            return "CARRY CUPS";
        case TaskType::Sell:
            return "SELL CUPS";
        case TaskType::CarryCrate:
            return "CARRY CRATE";
        default:
            return "TheTask";
    }
}

}  // namespace

void Challenge_Gift::onStart() {
    DoneCheck();
    Refresh();
}

// The sibling index is part of the key, so reordering the gifts in the scene would swap their
// saved progress and done marks.
void Challenge_Gift::DoneCheck() {
    object().setActive(platform::Prefs::getInt(keys::GiftTaskDoneKey(object().siblingIndex())) != 1);
}

void Challenge_Gift::Refresh() {
    _Task.Amount = platform::Prefs::getFloat(keys::GiftTaskAmountKey(object().siblingIndex()));
    if (platform::Text* text = HeaderText.get()) text->setText(Header(_Task.Type));
    if (platform::Text* text = TaskText.get())
        text->setText(platform::formatPlain(_Task.Amount) + "/" + platform::formatPlain(_Task._MaxAmount));
}

void Challenge_Gift::AddChallenge(int Amount) {
    platform::Log::info("Add" + std::to_string(Amount));
    // The saved amount is the master copy: an addition made to _Task.Amount instead would be lost
    // at the next Refresh, which overwrites it.
    const std::string key = keys::GiftTaskAmountKey(object().siblingIndex());
    platform::Prefs::setFloat(key, platform::Prefs::getFloat(key) + static_cast<float>(Amount));
    Refresh();
}

void Challenge_Gift::CheckReady() {
    // With a target of 10, an amount of 9 stops here and 10 or more passes.
    if (_Task.Amount < _Task._MaxAmount) return;
    if (TasksMan* man = TasksMan::Live())
        if (TaskReward* reward = man->_TaskReward.get()) reward->ShowReward(_Task, false, this);
}

void Challenge_Gift::Collected() {
    platform::Prefs::setInt(keys::GiftTaskDoneKey(object().siblingIndex()), 1);
    DoneCheck();
}

void Challenge_Gift::onPointerDown(const platform::PointerEvent& /*event*/) {
    if (TasksMan* man = TasksMan::Live()) man->DebugTaskType = _Task.Type;
}

}  // namespace game
