#pragma once

// Hears the progress reports game actions send to the task list: a task manager with one challenge
// gift per task type, gift i counting the reports of type i whether or not the list is on.

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "meta/Challenge_Gift.h"
#include "meta/TasksMan.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace testing_support {

class TaskReports {
public:
    // Starts with the next frame, like the rest of the scene.
    explicit TaskReports(game::GameManager& gm) {
        platform::SceneObject* holder = platform::world().createObject("TaskReports");
        auto* man = holder->addComponent<game::TasksMan>();
        for (int type = 0; type <= static_cast<int>(game::TaskType::DriveThroughUnlock); ++type) {
            auto* gift = platform::world().createObject("Gift", holder)->addComponent<game::Challenge_Gift>();
            gift->_Task.Type = static_cast<game::TaskType>(type);
            man->ChallengeGifts.push_back(gift);
        }
        gm.tasksMan = man;
    }

    // What has been reported of `type` so far.
    static float Of(game::TaskType type) {
        return platform::Prefs::getFloat(game::keys::GiftTaskAmountKey(static_cast<int>(type)));
    }
};

}  // namespace testing_support
