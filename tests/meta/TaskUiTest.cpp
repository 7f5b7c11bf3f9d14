/*
 * Checks what a task panel shows: the goal sentence for its type, progress as amount over target,
 * the bar as their ratio, and the task number. The panels are reached through the manager. Its
 * start and NextTask choose the one in ActiveTaskUi, and TaskProgressAdd updates it.
 */
#include "meta/TasksFixture.h"

using namespace platform;
using game::TaskType;

namespace {

using TaskPanel = testing_support::TasksFixture;

TEST_F(TaskPanel, TheGoalNamesItsTargetInGreenAndTheNumberIsTheTaskIndexPlusOne) {
    // Targets of 3 and 2.5 cover whole and fractional numbers. The last row expects the bare text
    // TheTask instead of a sentence.
    const struct {
        TaskType type;
        float target;
        const char* goal;
        const char* progress;
    } cases[] = {
        {TaskType::CarryCups, 3, "CARRY <color=#00ff00ff>3</color> CUPS", "0/3"},
        {TaskType::Sell, 2.5f, "SELL <color=#00ff00ff>2.5</color> CUPS", "0/2.5"},
        {TaskType::CarryCrate, 3, "CARRY <color=#00ff00ff>3</color> CRATES", "0/3"},
        {TaskType::HireWorker, 2.5f, "HIRE <color=#00ff00ff>2.5</color> WORKERS", "0/2.5"},
        {TaskType::DriveThroughUnlock, 3, "UNLOCK <color=#00ff00ff>3</color> DRIVE THROUGH", "0/3"},
        {static_cast<TaskType>(9), 2.5f, "TheTask", "0/2.5"},
    };
    Prefs::setInt("TasksActivated", 1);
    Prefs::setInt("ActiveTask", 5);
    // Five filler tasks take indexes 0 to 4, so a stored ActiveTask of 5 opens the list at the
    // first case, which is shown as number 6.
    std::vector<game::TheTask> tasks(5, Task(TaskType::CarryCups, 3));
    for (const auto& c : cases)
        tasks.push_back(Task(c.type, c.target));
    start(tasks);
    int number = 6;
    for (const auto& c : cases) {
        // Fetched again on each pass, because NextTask puts another panel in ActiveTaskUi.
        game::TaskUi* panel = man->ActiveTaskUi.get();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->LevelText->text(), std::to_string(number++));
        EXPECT_EQ(panel->TaskText->text(), c.goal) << c.goal;
        EXPECT_EQ(panel->ProgressText->text(), c.progress) << c.goal;
        EXPECT_FLOAT_EQ(panel->SliderImg->fillAmount(), 0) << c.goal;
        man->NextTask();
    }
}

TEST_F(TaskPanel, TheBarFillsWithTheProgressAndEachReportFlashesThePanelForASecond) {
    Prefs::setInt("TasksActivated", 1);
    start({Task(TaskType::Sell, 4)});
    game::TaskUi* panel = man->ActiveTaskUi.get();
    man->TaskProgressAdd(TaskType::Sell, 1);
    EXPECT_FLOAT_EQ(panel->SliderImg->fillAmount(), 0.25f);
    EXPECT_EQ(panel->ProgressText->text(), "1/4");
    EXPECT_TRUE(panel->flashObj->activeSelf());
    EXPECT_EQ(panel->getComponent<Animator>()->currentState(), "Flash");
    // The two steps enclose the one-second flash: still on after 55 frames, off after 65.
    step(55);
    EXPECT_TRUE(panel->flashObj->activeSelf());
    step(10);
    EXPECT_FALSE(panel->flashObj->activeSelf());
    EXPECT_FALSE(panel->GiftObj->activeSelf());
}

}  // namespace
