/*
 * Ties field names to the record's members for the reflection builder; renaming a string here
 * changes the key that scene data must use.
 */
#include "meta/TheTask.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

void TheTask::declare(platform::RecordBuilder<TheTask>& r) {
    r.field("Type", &TheTask::Type);
    r.field("Amount", &TheTask::Amount);
    r.field("_MaxAmount", &TheTask::_MaxAmount);
    r.field("rewardType", &TheTask::rewardType);
    r.field("CarSkin", &TheTask::CarSkin);
    r.field("CashAmount", &TheTask::CashAmount);
}

}  // namespace game
