/*
 * Drives the task list through its manager: reports, completion, the move to the next task,
 * panels, level locks and restarts. A test writes the saved values, calls start(), then reports
 * progress or calls NextTask and steps the frames. Results are read from the store, where
 * ActiveTask is the index and each task and gift has its own amount, and from the current panel.
 * Delays run at 60 frames a second and are checked from both sides, as with 110 and then 125
 * frames around a wait of two seconds.
 */
#include "meta/TasksFixture.h"
#include "platform/log/Log.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "progression/LevelLock.h"

#include <algorithm>

using namespace platform;
using game::LevelLock;
using game::TaskType;
using game::TaskUi;

namespace {

float Saved(const std::string& key) {
    return Prefs::getFloat(key);
}

class Tasks : public testing_support::TasksFixture {
protected:
    // Read afresh on each call, because moving on replaces the active panel. A test that needs the
    // finished one keeps its pointer first.
    TaskUi* current() const { return man->ActiveTaskUi.get(); }
};

TEST_F(Tasks, AReportCountsOnlyForTheCurrentTypeWhileTheListIsOnAndTheGiftsHearEveryReport) {
    const struct {
        const char* what;
        TaskType report;
        int amount;
        bool listOn;
        const char* progress;  // the panel's text after the report
        bool done;
        float cupsGift, sellGift;
    } cases[] = {
        {"a car sale in a sell task of 3 at 1 goes past the target", TaskType::Sell, 4, true, "5/3", true, 0,
         4},
        {"a carried cup in a sell task", TaskType::CarryCups, 1, true, "1/3", false, 1, 0},
        {"a sale with the list off", TaskType::Sell, 1, false, "1/3", false, 0, 1},
        {"a hire nobody counts", TaskType::HireWorker, 1, true, "1/3", false, 0, 0},
    };
    for (const auto& c : cases) {
        PrefStore::instance().reset();
        Prefs::setInt("TasksActivated", 1);
        // Stored before start(), so the task resumes at 1: a report of 4 gives 5/3, with no cap at
        // the target.
        Prefs::setFloat("Task0Amount", 1);
        start({Task(TaskType::Sell, 3)});
        // The gifts belong to the fixture and live through all the cases. The store was emptied
        // under them, so they have to read it again or they would carry on from the previous case.
        cupsGift->Refresh();
        sellGift->Refresh();
        // The list is on while this object is active. It is switched after start(), because
        // TasksActivated is 1 and the manager turns it on as it starts.
        spawnPos->setActive(c.listOn);

        man->TaskProgressAdd(c.report, c.amount);
        EXPECT_EQ(current()->ProgressText->text(), c.progress) << c.what;
        EXPECT_EQ(current()->TaskDone, c.done) << c.what;
        EXPECT_EQ(current()->GiftObj->activeSelf(), c.done) << c.what;
        EXPECT_FLOAT_EQ(Saved("GiftTask0Amount"), c.cupsGift) << c.what;
        EXPECT_FLOAT_EQ(Saved("GiftTask1Amount"), c.sellGift) << c.what;
        EXPECT_EQ(cupsGift->TaskText->text(), formatPlain(c.cupsGift) + "/30") << c.what;
    }
}

TEST_F(Tasks, HoldingVCountsOneAFrameTowardTheCurrentTask) {
    Prefs::setInt("TasksActivated", 1);
    start({Task(TaskType::CarryCrate, 10)});
    input().keyChanged(Key::V, true);
    // Four frames held give 4, and the three frames after the release must add nothing. The target
    // of 10 keeps the task from completing.
    step(4);
    input().keyChanged(Key::V, false);
    step(3);
    EXPECT_FLOAT_EQ(Saved("Task0Amount"), 4);
    EXPECT_FLOAT_EQ(Saved("GiftTask0Amount"), 0) << "crates are no cup gift's business";
}

TEST_F(Tasks, ACompletedTaskPaysMovesOnOpensItsLocksAndReportsOnce) {
    Prefs::setInt("TasksActivated", 1);
    SceneObject* level = make("Level");
    LevelLock* next = make("NextLock", level)->addComponent<LevelLock>();
    // A lock opens when ActiveTask reaches its level, so finishing task 0 opens this one and
    // leaves the lock of level 2 closed.
    next->TheLevel = 1;
    next->Holder = make("Sign", &next->object());
    next->Particles = make("Sparkle", &next->object());
    // Hidden at first, so finding it active later shows that the opening ran.
    next->Particles->setActive(false);
    LevelLock* later = make("LaterLock", level)->addComponent<LevelLock>();
    later->TheLevel = 2;
    later->Holder = make("Sign", &later->object());
    // The three rewards differ, so a wallet of 505 at the end also shows that the right task was
    // paid.
    start({Task(TaskType::CarryCups, 3, 505), Task(TaskType::Sell, 5, 75), Task(TaskType::Sell, 9)});
    ASSERT_EQ(man->LevelLocks.size(), 2u) << "each lock registers as it starts";
    TaskUi* first = current();
    EXPECT_EQ(first->LevelText->text(), "1");
    EXPECT_TRUE(notifying()) << "the task arrives with the Notification sound";
    // Silenced here, so that notifying() can only be true later if the next task played the sound
    // again.
    sound->stop();

    man->TaskProgressAdd(TaskType::CarryCups, 3);
    EXPECT_TRUE(first->TaskDone);
    ASSERT_EQ(world().findAll<game::Star>().size(), 1u);
    EXPECT_EQ(world().findAll<game::Star>()[0]->Target, &first->LevelText->object());
    EXPECT_EQ(Log::recent().back().text, "StarSpawned");
    // A report after completion must not start a second reward. The single event and the 505 coins
    // at the end of the test confirm it.
    man->TaskProgressAdd(TaskType::CarryCups, 1);
    step(110);
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 0) << "the reward waits two seconds";
    EXPECT_TRUE(world().findAll<game::Star>().empty()) << "the star has flown into the panel";
    step(15);

    EXPECT_EQ(Prefs::getInt("ActiveTask"), 1);
    EXPECT_TRUE(notifying()) << "and so does the next";
    // The event carries the index 0, while the panel shows the same task as number 1.
    const std::vector<FakeAnalytics::Event> sent = {{ProgressionStatus::Complete, "0_Task Complete"}};
    EXPECT_EQ(events(), sent);
    ASSERT_NE(current(), first);
    EXPECT_EQ(current()->LevelText->text(), "2");
    EXPECT_EQ(current()->TaskText->text(), "SELL <color=#00ff00ff>5</color> CUPS");
    EXPECT_TRUE(first->RewardClaimed) << "the finished panel leaves";
    EXPECT_TRUE(next->LevelLocked);
    EXPECT_TRUE(next->Particles->activeSelf()) << "its show runs";
    EXPECT_TRUE(next->object().activeSelf()) << "for two seconds before the lock goes";
    EXPECT_TRUE(later->Holder->activeSelf()) << "the lock after it is now the next one";
    // The lock opened when the list moved on, a few frames before this. 130 frames more are past
    // its show of 120.
    step(130);
    EXPECT_FALSE(next->object().activeSelf());
    EXPECT_TRUE(later->object().activeSelf());
    ASSERT_TRUE(landAll());
    EXPECT_EQ(Coins(), 505);
    EXPECT_EQ(events().size(), 1u) << "the reward is given once";
}

TEST_F(Tasks, APanelSlidesInHoldsASecondOnceDoneSlidesOutOverThreeAndReturnsToThePool) {
    Prefs::setInt("TasksActivated", 1);
    start({Task(TaskType::CarryCups, 3), Task(TaskType::CarryCups, 3)});
    TaskUi* first = current();
    EXPECT_LT(first->Holder->localPosition().x, -900) << "it starts off the screen";
    step(90);
    EXPECT_NEAR(first->Holder->localPosition().x, 0, 1);

    man->NextTask();
    // The resting position is noted rather than taken as 0, since the slide in may end up to one
    // unit off.
    const float shown = first->Holder->localPosition().x;
    step(55);
    EXPECT_FLOAT_EQ(first->Holder->localPosition().x, shown) << "it holds for a second";
    step(25);
    EXPECT_LT(first->Holder->localPosition().x, -20) << "then slides out";
    EXPECT_TRUE(first->object().activeSelf());
    // Together with the 55 and 25 frames above this makes 250 since NextTask, just past the 240
    // frames of holding and sliding out.
    step(170);
    EXPECT_FALSE(first->object().activeSelf()) << "hidden after four seconds";
    // GetUi hands out a free panel, so getting the first one back shows that it has returned to
    // the pool.
    EXPECT_EQ(man->GetUi(), &first->object()) << "and free again";
    EXPECT_EQ(shownPanels().size(), 1u);
}

TEST_F(Tasks, ACompletionWhileTheTutorialRunsWaitsUntilItEnds) {
    Prefs::setInt("TasksActivated", 1);
    SceneObject* tutorial = addTutorial();
    start({Task(TaskType::Sell, 2), Task(TaskType::Sell, 2)});
    man->TaskProgressAdd(TaskType::Sell, 2);
    // Five seconds cover more than one of the two-second tries, so the completion is held back
    // each time and not merely late.
    step(300);
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 0);
    EXPECT_FALSE(current()->TaskDone);
    EXPECT_FALSE(current()->GiftObj->activeSelf());

    tutorial->setActive(false);
    step(125);  // the next try, within 2 s
    EXPECT_TRUE(current()->GiftObj->activeSelf());
    step(125);  // and the reward 2 s after it
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 1);
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(Tasks, AfterTheLastTaskNoPanelShowsAndNothingCountsAlsoAfterARestart) {
    Prefs::setInt("TasksActivated", 1);
    start({Task(TaskType::CarryCups, 1), Task(TaskType::Sell, 1)});
    man->NextTask();
    man->NextTask();
    // An index equal to the size of the list means that it is finished. It is stored, so the
    // restart below finds no task with the same two entries.
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 2);
    EXPECT_FALSE(man->ActiveTask.has_value());
    step(300);
    EXPECT_TRUE(shownPanels().empty());
    man->TaskProgressAdd(TaskType::Sell, 1);
    // Looks for the key itself, because getFloat returns a number whether or not anything was
    // saved.
    EXPECT_EQ(PrefStore::instance().find("Task2Amount"), nullptr) << "no task is left to count toward";

    start({Task(TaskType::CarryCups, 1), Task(TaskType::Sell, 1)});
    step();
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_FALSE(man->ActiveTask.has_value());
}

TEST_F(Tasks, AStoredTaskIndexBelowZeroReadsAsTheFirstTask) {
    Prefs::setInt("TasksActivated", 1);
    // The negative index has to be read as 0 everywhere: by the panel, by the lock and by the save
    // key. NextTask then stores 1, where counting from the raw value would give -2.
    Prefs::setInt("ActiveTask", -3);
    LevelLock* lock = make("Lock")->addComponent<LevelLock>();
    lock->TheLevel = 0;
    start({Task(TaskType::CarryCups, 4), Task(TaskType::Sell, 4)});
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->LevelText->text(), "1");
    EXPECT_EQ(current()->TaskText->text(), "CARRY <color=#00ff00ff>4</color> CUPS");
    EXPECT_FALSE(lock->IsLocked());
    man->TaskProgressAdd(TaskType::CarryCups, 1);
    EXPECT_FLOAT_EQ(Saved("Task0Amount"), 1);
    man->NextTask();
    EXPECT_EQ(Prefs::getInt("ActiveTask"), 1);
}

TEST_F(Tasks, TheListSwitchesItselfOnOnceThereIsNoTutorialToWaitFor) {
    const struct {
        const char* what;
        int tutorialDone, testDrive, activated;
        bool tutorialInScene;
        bool on;
    } cases[] = {
        {"a fresh player in the tutorial", 0, 0, 0, true, false},
        {"the tutorial is done", 1, 0, 0, true, true},
        {"the test drive has started", 0, 1, 0, true, true},
        {"switched on before", 0, 0, 1, true, true},
        {"a game without a tutorial", 0, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        PrefStore::instance().reset();
        // A tutorial object from an earlier case stays in the scene. Clearing the reference is
        // what makes the last case a game without a tutorial.
        gm->poiMan.reset();
        if (c.tutorialInScene) addTutorial();
        Prefs::setInt("Tutorial", c.tutorialDone);
        Prefs::setInt("FirstTestDriveStart", c.testDrive);
        Prefs::setInt("TasksActivated", c.activated);
        start({Task(TaskType::CarryCups, 3)});
        EXPECT_EQ(spawnPos->activeSelf(), c.on) << c.what;
        // Switching on is also saved, so a later start finds TasksActivated at 1 whatever the
        // tutorial keys say.
        EXPECT_EQ(Prefs::getInt("TasksActivated"), c.on ? 1 : 0) << c.what;
    }
    // The tutorial's end switches it on for good.
    man->Activate();
    EXPECT_TRUE(spawnPos->activeSelf());
    EXPECT_EQ(Prefs::getInt("TasksActivated"), 1);
}

TEST_F(Tasks, ALockDestroyedWithItsLevelLeavesTheRegistryAndTheRestStillOpen) {
    Prefs::setInt("TasksActivated", 1);
    SceneObject* oldLevel = make("OldLevel");
    make("Lock", oldLevel)->addComponent<LevelLock>()->TheLevel = 1;
    SceneObject* newLevel = make("NewLevel");
    LevelLock* kept = make("Lock", newLevel)->addComponent<LevelLock>();
    // Same level as the destroyed lock, so both are due on the same move and only the registry
    // decides which is opened.
    kept->TheLevel = 1;
    start({Task(TaskType::CarryCups, 1), Task(TaskType::Sell, 1)});
    ASSERT_EQ(man->LevelLocks.size(), 2u);

    // The lock goes with its parent. The step gives it a frame to leave the registry before the
    // count.
    world().destroy(oldLevel);
    step();
    ASSERT_EQ(man->LevelLocks.size(), 1u);
    EXPECT_EQ(man->LevelLocks[0].get(), kept);
    man->NextTask();
    step(130);
    EXPECT_FALSE(kept->object().activeSelf()) << "the lock left standing opened";
}

TEST_F(Tasks, WithEveryPanelInUseANewTaskShowsNoPanel) {
    Prefs::setInt("TasksActivated", 1);
    // The list has to be longer than the pool. The first task takes one panel at start, the
    // following calls take the rest, and the last of the kPanels calls finds none free. No frame
    // is stepped in between, so no finished panel can return to the pool.
    start(std::vector<game::TheTask>(12, Task(TaskType::CarryCups, 1)));
    for (int i = 0; i < game::TasksMan::kPanels; ++i)
        man->NextTask();
    EXPECT_EQ(shownPanels().size(), static_cast<size_t>(game::TasksMan::kPanels));
    EXPECT_EQ(man->GetUi(), nullptr);
    EXPECT_EQ(Prefs::getInt("ActiveTask"), game::TasksMan::kPanels);
    EXPECT_EQ(man->ActiveTask->Type, TaskType::CarryCups) << "the task is current though unseen";
}

}  // namespace
