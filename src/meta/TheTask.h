#pragma once

// One goal of the task list (or of a challenge gift): what counts, how far it has come, its target
// and its reward. A plain record listed in the scene data; the progress comes from the store.

#include "platform/reflect/Enum.h"

#include <string>

namespace platform {
template <class R>
class RecordBuilder;
}

namespace game {

enum class TaskType { CarryCups, Sell, CarryCrate, HireWorker, DriveThroughUnlock };
ORBIT_ENUM(TaskType, CarryCups, Sell, CarryCrate, HireWorker, DriveThroughUnlock)

enum class RewardType { Cash, CarSkin, Car };
ORBIT_ENUM(RewardType, Cash, CarSkin, Car)

struct TheTask {
    static void declare(platform::RecordBuilder<TheTask>& r);

    TaskType Type = TaskType::CarryCups;
    float Amount = 0;  // progress so far, loaded from the store
    float _MaxAmount = 3;
    RewardType rewardType = RewardType::Cash;
    std::string CarSkin = "Skin_0";
    int CashAmount = 500;
};

}  // namespace game
