/*
 * Checks purchases and the level locks that gate them. Pouring into a spending point runs the
 * unlock's Refresh through one list and its _Unlock through the other once the cost is met; the
 * outcome is kept in prefs under a key built from the object's place in the level. A restart is
 * played by destroying the level and building it again, so that whatever survives must have come
 * from prefs. Locks compare their own level with the ActiveTask pref, and a second fixture follows
 * one through its sign, show and removal.
 */
#include "core/CashMan.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/Level.h"
#include "progression/LevelLock.h"
#include "progression/SpendMoney.h"
#include "progression/Unlock.h"
#include "support/GameFixture.h"
#include "support/TaskReports.h"

using namespace platform;
using game::LevelLock;
using game::SpendMoney;
using game::Unlock;

namespace {

int Coins() {
    return Prefs::getInt("TotalCoins");
}

// Counts runs of a lock's two lists, the one at the start of the show and the one at its end, so a
// test can tell a show in progress from a finished one.
class UnlockCounter : public Component {
    ORBIT_COMPONENT(UnlockCounter, Component)
public:
    static void declare(TypeBuilder<UnlockCounter>& t) {
        t.op("Before", &UnlockCounter::Before);
        t.op("Opened", &UnlockCounter::Opened);
    }
    void Before() { ++before; }
    void Opened() { ++opened; }
    int before = 0;
    int opened = 0;
};
ORBIT_REGISTER(UnlockCounter)

// A level 2 with a group holding a purchase: its pad, its locked and bought versions and the level
// lock in front of it, wired as the cafe wires them. "Restarting" builds the level again.
class Purchase : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        gm->cashman = gm->object().addComponent<game::CashMan>();
        Prefs::setInt("TotalCoins", 1000);
        buildLevel();
    }

    // The default level of 0 leaves the gate open from the start, so the purchase can be made at
    // once; pass a higher one to begin behind a closed lock.
    void buildLevel(int theLevel = 0) {
        if (levelRoot) world().destroy(levelRoot);
        levelRoot = make("Level");
        levelRoot->addComponent<game::Level>()->WhichLevel = 2;
        // This empty object and the one named First are there to take index 0, so that the group
        // and the table both sit at index 1 and the key has no zeros that could hide a mistake.
        make("Before", levelRoot);
        SceneObject* group = make("Group", levelRoot);
        make("First", group);
        SceneObject* item = make("Table", group);
        unlock = item->addComponent<Unlock>();
        point = item->addComponent<SpendMoney>();
        point->MaxAmount = 150;
        point->CashAmountText = make("Owed", item)->addComponent<Text>();
        point->FillImg = make("Fill", item)->addComponent<UiImage>();
        point->spendAction.add(item, "Unlock", "_Unlock");
        point->spendRefresh.add(item, "Unlock", "Refresh");
        locked = make("Outline", item);
        bought = make("Bought", item);
        SceneObject* gate = make("Gate", item);
        lock = gate->addComponent<LevelLock>();
        lock->TheLevel = theLevel;
        unlock->LevelLockObj = gate;
        unlock->LockedObj = locked;
        unlock->UnlockObj = bought;
        unlock->_spendMoney = point;
        // Only the base name is set here. The first frame replaces it with the full key, so code
        // that runs after the step sees the composed name.
        unlock->PrefName = "Table";
        step();
    }

    // Pours once per 0.05 s, `count` pours or until refused.
    int pour(int count) {
        int poured = 0;
        for (; poured < count && point->AddCash(false); ++poured)
            step(4);
        return poured;
    }

    SceneObject* levelRoot = nullptr;
    Unlock* unlock = nullptr;
    SpendMoney* point = nullptr;
    LevelLock* lock = nullptr;
    SceneObject* locked = nullptr;
    SceneObject* bought = nullptr;
};

TEST_F(Purchase, TheKeyIsTheLevelThenTheParentsAndOwnPlaceThenTheBaseName) {
    // Level 2, group at index 1 under the level, table at index 1 under the group. The twin below
    // sits first in the third child of the level, hence 2_2_0. Since the key follows sibling
    // order, reordering objects changes where a purchase is saved.
    EXPECT_EQ(unlock->PrefName, "2_1_1_Table");

    // The same base name under another parent gets its own key.
    SceneObject* other = make("Other", levelRoot);
    auto* twin = make("Table", other)->addComponent<Unlock>();
    // The twin borrows the open gate of the first purchase instead of having one of its own.
    twin->LevelLockObj = &lock->object();
    twin->PrefName = "Table";
    step();
    EXPECT_EQ(twin->PrefName, "2_2_0_Table");
}

TEST_F(Purchase, FillingBuysForGoodAndARestartShowsItBoughtWithAnEmptyPour) {
    EXPECT_TRUE(locked->activeSelf());
    EXPECT_FALSE(bought->activeSelf());
    // 92 pours bring three times 20 and 89 ones, 149 of the 150, so the purchase must still be
    // closed. The next coin completes it.
    EXPECT_EQ(pour(92), 92);
    EXPECT_FALSE(unlock->IsUnlocked());
    EXPECT_EQ(pour(1), 1);
    EXPECT_EQ(Coins(), 850);
    EXPECT_EQ(Prefs::getInt("2_1_1_Table"), 1);
    EXPECT_TRUE(unlock->IsUnlocked());
    EXPECT_FALSE(locked->activeSelf());
    EXPECT_TRUE(bought->activeSelf());
    EXPECT_EQ(point->CashAmountText->text(), "150") << "the point empties itself as it fills";

    buildLevel();
    EXPECT_TRUE(bought->activeSelf());
    EXPECT_FALSE(locked->activeSelf());
    // The partial pour is saved under the purchase's key with SavedCost appended. It has to be
    // back at 0 after buying, or the restarted point would show coins already used up.
    EXPECT_FLOAT_EQ(Prefs::getFloat("2_1_1_TableSavedCost"), 0);
    EXPECT_FLOAT_EQ(point->CashAmount, 0);
}

TEST_F(Purchase, AHiredWorkerAndTheDriveThroughCountTowardTheTasksWhenBought) {
    const struct {
        game::UnlockType type;
        float hires, driveThroughs;
    } cases[] = {
        {game::UnlockType::Helper, 1, 0},
        {game::UnlockType::DriveThrough, 0, 1},
        {game::UnlockType::None, 0, 0},
    };
    testing_support::TaskReports reports(*gm);
    for (const auto& c : cases) {
        buildLevel();
        // The case before saved its purchase under this same key, so the rebuilt level comes back
        // bought and must be locked again before the next _Unlock.
        unlock->ResetLock();
        unlock->Type = c.type;
        // The reports keep adding up over the cases, so each one is judged by the difference from
        // these readings.
        const float hires = reports.Of(game::TaskType::HireWorker);
        const float driveThroughs = reports.Of(game::TaskType::DriveThroughUnlock);
        unlock->_Unlock();
        EXPECT_FLOAT_EQ(reports.Of(game::TaskType::HireWorker) - hires, c.hires);
        EXPECT_FLOAT_EQ(reports.Of(game::TaskType::DriveThroughUnlock) - driveThroughs, c.driveThroughs);
    }
}

TEST_F(Purchase, AHalfFilledPointRestartedLosesNoCash) {
    ASSERT_EQ(pour(5), 5);
    const float poured = point->CashAmount;
    EXPECT_FLOAT_EQ(poured, 62);  // three of 20, then ones
    EXPECT_FLOAT_EQ(Prefs::getFloat("2_1_1_TableSavedCost"), poured);
    buildLevel();
    EXPECT_FLOAT_EQ(point->CashAmount, poured);
    // Coins are neither lost nor doubled over the restart: 938 in the wallet and 62 in the point
    // make the original 1000, and 150 less 62 leaves the 88 shown.
    EXPECT_EQ(Coins() + static_cast<int>(point->CashAmount), 1000);
    EXPECT_EQ(point->CashAmountText->text(), "88");
    EXPECT_TRUE(locked->activeSelf());
}

TEST_F(Purchase, ResetLockReturnsToLockedWithAnEmptyPour) {
    pour(93);
    ASSERT_TRUE(unlock->IsUnlocked());
    unlock->ResetLock();
    EXPECT_FALSE(unlock->IsUnlocked());
    EXPECT_TRUE(locked->activeSelf());
    EXPECT_FALSE(bought->activeSelf());
    EXPECT_FLOAT_EQ(point->CashAmount, 0);
}

TEST_F(Purchase, AClosedLevelLockHidesBothVersionsAndAFreeUnlockIsBoughtOnceItOpens) {
    // With no tasks done a lock of level 1 is closed; raising the pref to 1 further down opens it.
    Prefs::setInt("ActiveTask", 0);
    buildLevel(1);
    EXPECT_TRUE(lock->object().activeSelf());
    EXPECT_FALSE(locked->activeSelf());
    EXPECT_FALSE(bought->activeSelf());

    point->MaxAmount = 0;
    Prefs::setInt("ActiveTask", 1);
    // No frame runs after the prefs change, so this call alone must notice both the open lock and
    // the zero cost.
    unlock->Refresh();
    EXPECT_TRUE(bought->activeSelf());
    EXPECT_FALSE(locked->activeSelf());
    EXPECT_EQ(Prefs::getInt("2_1_1_Table"), 0) << "no key is written for a free object";
}

// A lock needing three tasks, with its sign, number and show.
class Gate : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
    }
    void buildLock(int activeTask) {
        // Written before the lock is built, because its first frame decides from this value
        // whether it starts closed or is already open.
        Prefs::setInt("ActiveTask", activeTask);
        if (gate) world().destroy(gate);
        gate = make("Gate");
        lock = gate->addComponent<LevelLock>();
        lock->TheLevel = 3;
        lock->Holder = make("Sign", gate);
        lock->LevelText.push_back(make("Number", lock->Holder.get())->addComponent<Text>());
        lock->Particles = make("Sparkle", gate);
        // Switched off at first, so that finding it active later proves the show was started.
        lock->Particles->setActive(false);
        counter = gate->addComponent<UnlockCounter>();
        lock->BeforeUnlockAction.add(gate, "UnlockCounter", "Before");
        lock->UnlockAction.add(gate, "UnlockCounter", "Opened");
        step();
    }
    SceneObject* gate = nullptr;
    LevelLock* lock = nullptr;
    UnlockCounter* counter = nullptr;
};

TEST_F(Gate, TheSignShowsOnlyForTheNextLockAndAnOpeningDuringPlayRunsTheShow) {
    // The lock needs 3. At 0 and 1 it is closed but too far off to show its sign; at 2, one task
    // short, the sign appears. The number on it is one above TheLevel, so 3 reads as 4.
    for (int task : {0, 1}) {
        buildLock(task);
        EXPECT_TRUE(lock->IsLocked());
        EXPECT_FALSE(lock->Holder->activeSelf()) << task;
        EXPECT_TRUE(gate->activeSelf());
    }
    buildLock(2);
    EXPECT_TRUE(lock->Holder->activeSelf());
    EXPECT_EQ(lock->LevelText[0]->text(), "4");
    EXPECT_TRUE(lock->LevelLocked);

    Prefs::setInt("ActiveTask", 3);
    // IsLocked follows the pref at once, whereas the sign, the show and the removal wait for
    // Refresh.
    EXPECT_FALSE(lock->IsLocked()) << "read fresh";
    lock->Refresh();
    EXPECT_EQ(counter->before, 1);
    EXPECT_TRUE(lock->Particles->activeSelf());
    EXPECT_TRUE(gate->activeSelf()) << "the show runs before the lock goes";
    EXPECT_EQ(counter->opened, 0);
    // 125 frames, slightly over 2 s, carry the show to its end, where the second list runs and the
    // gate is switched off.
    step(60 * 2 + 5);
    EXPECT_EQ(counter->opened, 1);
    EXPECT_FALSE(gate->activeSelf());
}

TEST_F(Gate, ALockAlreadyOpenAtStartIsGoneAtOnceWithoutItsShow) {
    buildLock(3);
    EXPECT_FALSE(lock->LevelLocked);
    EXPECT_FALSE(gate->activeSelf());
    // Waits longer than a show takes, so one started late by mistake would still be counted.
    step(60 * 3);
    EXPECT_EQ(counter->before, 0);
    EXPECT_EQ(counter->opened, 0);
}

}  // namespace
