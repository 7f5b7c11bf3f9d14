/*
 * Runs the level manager against cafe templates and checks which one is chosen, spawned and
 * replaced. The "ActiveLevel" preference carries the choice: a test writes it, CreateLevel acts on
 * it, and a few frames later the spawned cafe, the pools and the saved keys are examined. Saved
 * keys begin with a cafe's number, which keeps the progress of one cafe apart from another's. The
 * first group works in a small world built by the fixture, and the last test loads the whole game
 * scene and repeats the switch there.
 */
#include "core/GameManager.h"
#include "core/UiMan.h"
#include "meta/TasksMan.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/FrameLoop.h"
#include "progression/Level.h"
#include "progression/LevelLock.h"
#include "progression/LevelManager.h"
#include "progression/Unlock.h"
#include "stations/PoolManager.h"
#include "stations/SlotManager.h"
#include "stations/Tank.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using game::Level;
using game::LevelManager;

namespace {

// The shipped cafes under a level manager that spawns them into the gameplay world, with the pools
// their grids fill from.
class Levels : public testing_support::GameFixture {
protected:
    // The manager, its list, its parent and the pool templates are all in place before a test
    // steps the first frame, because the cafe is spawned by then and its grids draw on the pools.
    // The order of the list matters: an index into it is what "ActiveLevel" stores, and the tests
    // expect WhichLevel to be that index plus one.
    void SetUp() override {
        GameFixture::SetUp();
        build();
        levels = gm->object().addComponent<LevelManager>();
        levels->Levels = {"MelonDock", "BerryYard", "BananaZoo"};
        levels->SpawnParent = gameplayWorld;
        gm->levelManager = levels;
        pools = make("Pools")->addComponent<game::PoolManager>();
        Resources& resources = Resources::instance();
        pools->CupPref = resources.loadTemplate("Templates/Cup");
        pools->CashPref = resources.loadTemplate("Templates/CashBundle");
        pools->CratePref = resources.loadTemplate("Templates/Crate");
        pools->NpcPref = resources.loadTemplate("Templates/Customer");
        gm->poolman = pools;
    }
    SceneObject* live() const { return levels->SpawnedLevel.get(); }
    // Every cafe root in the running scene, named.
    std::vector<std::string> cafes() const {
        // A switch that left the old cafe behind would show up as a second name, so tests compare
        // the whole list and not just the live cafe.
        std::vector<std::string> names;
        for (const Level* level : world().findAll<Level>(true))
            names.push_back(level->object().name());
        return names;
    }
    void switchTo(int index) {
        // The index has to be stored before CreateLevel, which takes the wanted cafe from the
        // preference and not from an argument. The two frames let the replacement settle before a
        // test looks at the world.
        Prefs::setInt("ActiveLevel", index);
        gm->CreateLevel();
        step(2);
    }
    // An entry counts as dead when its reference is empty or when the object is already marked
    // destroyed. Empty pools pass, so a test that relies on this should first show that something
    // was pooled.
    bool poolsHoldOnlyLiveEntries() const {
        for (const game::PoolManager::PoolView& view : pools->AllPools())
            for (const ObjectRef& entry : *view.entries)
                if (!entry || entry->isDestroyed()) return false;
        return true;
    }
    bool anyKeyStartsWith(const std::string& prefix) const {
        nlohmann::json all;
        PrefStore::instance().dump(all);
        // rfind with position 0 can match only at the very start of the key, so "2_" finds
        // "2_5_8_TableB" but not "12_TableB" or "1_2_TableB".
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.key().rfind(prefix, 0) == 0) return true;
        return false;
    }

    LevelManager* levels = nullptr;
    game::PoolManager* pools = nullptr;
};

TEST_F(Levels, NextLevelWrapsAfterTheLastCafe) {
    // Nothing has been stored yet, so the first entry is the default 0. Three steps through three
    // cafes then give 1, 2 and back to 0.
    std::vector<int> seen = {Prefs::getInt("ActiveLevel")};
    for (int i = 0; i < 3; ++i) {
        levels->NextLevel();
        seen.push_back(Prefs::getInt("ActiveLevel"));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(Levels, OnlyANameOfTheListInsideTheLevelsFolderGivesATemplate) {
    struct Case {
        std::vector<std::string> names;
        int which;
        bool found;
    };
    // The refusals have different grounds: an index on either side of the list, a name that holds
    // a path separator of either kind, an empty name, and a plain name for which there is no
    // template. Even a path that leads back into the levels folder is refused.
    const Case cases[] = {
        {{"MelonDock", "BerryYard", "BananaZoo"}, 0, true},
        {{"MelonDock", "BerryYard", "BananaZoo"}, 2, true},
        {{"MelonDock", "BerryYard", "BananaZoo"}, -1, false},
        {{"MelonDock", "BerryYard", "BananaZoo"}, 3, false},
        {{"../Scenes/Game"}, 0, false},
        {{"..\\Levels\\MelonDock"}, 0, false},
        {{"Sub/MelonDock"}, 0, false},
        {{""}, 0, false},
        {{"NoSuchCafe"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0] + " at " + std::to_string(c.which));
        levels->Levels = c.names;
        SceneObject* pref = levels->GetLevel(c.which);
        EXPECT_EQ(pref != nullptr, c.found);
        if (pref) {
            // Indexing with `which` is allowed here because a template is found only in the cases
            // whose index lies within the list.
            EXPECT_EQ(pref->name(), c.names[static_cast<size_t>(c.which)]);
        }
    }
}

TEST_F(Levels, AStoredIndexOutOfRangeStartsTheNearestCafe) {
    struct Case {
        int stored;
        const char* cafe;
    };
    // The index is held to the ends of the list for the spawn only: -1 gives entry 0 and 7 gives
    // entry 2. The cases share one world, so each later one also replaces the cafe of the case
    // before.
    for (Case c : {Case{-1, "MelonDock"}, Case{1, "BerryYard"}, Case{7, "BananaZoo"}}) {
        SCOPED_TRACE(c.stored);
        Prefs::setInt("ActiveLevel", c.stored);
        gm->CreateLevel();
        step(2);
        ASSERT_NE(live(), nullptr);
        EXPECT_EQ(live()->name(), c.cafe);
        EXPECT_EQ(cafes(), std::vector<std::string>{c.cafe}) << "the cafe before it is gone";
        EXPECT_EQ(Prefs::getInt("ActiveLevel"), c.stored) << "the stored value is left as it is";
    }
}

TEST_F(Levels, ALevelReadsItsSubAreaNumberAtStartAndLogsIt) {
    struct Case {
        int saved;  // 0: never written
        int active;
    };
    for (Case c : {Case{0, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.saved);
        // Skipping the write for 0 tests the default of a missing key. The 4 in the key is the
        // WhichLevel given to the component below.
        if (c.saved) Prefs::setInt("4_SubArea", c.saved);
        Log::Capture log;
        auto* level = make("Cafe")->addComponent<Level>();
        level->WhichLevel = 4;
        // Starting from -1 makes the expected 0 meaningful, since an untouched field would still
        // read -1. Both fields are set before the step because the level reads its key when it
        // starts on that frame.
        level->ActiveSubArea = -1;
        step();
        EXPECT_EQ(level->ActiveSubArea, c.active);
        EXPECT_TRUE(log.contains(std::to_string(c.active)));
    }
}

TEST_F(Levels, SetUpCollectsEveryPlantOfTheCafe) {
    step();
    Level* level = levels->SpawnedLevelComponent();
    ASSERT_NE(level, nullptr);
    // The capture begins after the cafe has started, so the line looked for below comes from the
    // explicit SetUp call and not from the spawn.
    Log::Capture log;
    level->SetUp();
    EXPECT_EQ(level->harvestables.size(), 12u);
    EXPECT_TRUE(log.contains("SetUp"));
    EXPECT_TRUE(level->OffloadTank) << "the cafe names its tank";
}

TEST_F(Levels, SwitchingCafesReplacesTheWorldAndKeepsEachCafesSavedState) {
    // Melon Dock's progress: cups on its tray, its second table bought, some juice in its tank.
    Prefs::setInt("1_7_3__SavedSlots_OutputTray3", 4);
    // These keys are written before the first frame because the cafe restores itself from them as
    // it starts. The leading 1 is Melon Dock's WhichLevel.
    Prefs::setInt("1_5_8_TableB", 1);
    Prefs::setFloat("1_TankFill_0", 2.5f);
    step(2);
    ASSERT_NE(live(), nullptr);
    EXPECT_EQ(live()->name(), "MelonDock");
    EXPECT_EQ(live()->parent(), gameplayWorld);
    EXPECT_EQ(live()->siblingIndex(), 0) << "ahead of the player, as it stood in the scene data";
    EXPECT_GE(pools->CupPools.size(), 4u) << "the tray's cups came from the pool";
    step(60 * 20);
    // Counted while the old cafe is still running, so that the later loop over the customers is
    // known to have had something to check.
    const size_t customers = pools->NpcPool.size();

    // Read at the last moment before the switch, since twenty seconds of play may have changed the
    // level. The later comparison is exact: any further write by the old tank would show.
    const float tank = Prefs::getFloat("1_TankFill_0");
    player->object().setPosition({7.7f, 0, -11.2f});  // on the map stand, where a switch begins
    switchTo(1);
    const Vec3 start = live()->find("PlayerStart")->position();
    EXPECT_LT(math::Distance(player->object().position(), start), 0.1f) << "the player starts afresh";
    // The new cafe gets half a second to run and save under its own number before the keys are
    // searched.
    step(30);
    EXPECT_EQ(cafes(), std::vector<std::string>{"BerryYard"});
    EXPECT_EQ(gameplayWorld->find("MelonDock"), nullptr);
    EXPECT_EQ(live()->getComponent<Level>()->WhichLevel, 2);
    EXPECT_TRUE(anyKeyStartsWith("2_")) << "the new cafe's keys start with its number";
    EXPECT_TRUE(poolsHoldOnlyLiveEntries()) << "the cups on the old tray went with it";
    EXPECT_GT(customers, 0u) << "customers had come in";
    // Pooled customers outlive a cafe, so an inactive one may rest anywhere. One that is active
    // has to stand under the live cafe, otherwise it belongs to the cafe that was removed.
    for (const ObjectRef& customer : pools->NpcPool)
        EXPECT_TRUE(!customer->activeSelf() || customer->isChildOf(*live()))
            << "no customer of the old cafe stays";
    EXPECT_EQ(Prefs::getInt("1_7_3__SavedSlots_OutputTray3"), 4);
    EXPECT_EQ(Prefs::getInt("1_5_8_TableB"), 1);
    EXPECT_EQ(Prefs::getFloat("1_TankFill_0"), tank) << "nothing runs Melon Dock's tank any more";
    EXPECT_EQ(Prefs::getInt("2_5_8_TableB"), 0) << "Berry Yard's table is its own to buy";

    // Going back builds Melon Dock anew from its template, so the four cups and the bought table
    // can come only from the saved keys.
    switchTo(0);
    EXPECT_EQ(cafes(), std::vector<std::string>{"MelonDock"});
    SceneObject* tray = live()->find("ProductionSide/OutputTray");
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->getComponent<game::SlotManager>()->GetAssignedSlots(), 4) << "the tray is restored";
    const auto* table = live()->find("CustomerSide/TableBPurchase")->getComponent<game::Unlock>();
    EXPECT_TRUE(table->IsUnlocked());
    EXPECT_TRUE(table->UnlockObj->activeSelf()) << "the bought table stands again";
    EXPECT_TRUE(poolsHoldOnlyLiveEntries());
}

TEST_F(Levels, TheLiveCafeOrAMissingTemplateOnlyReopensGameplay) {
    step(2);
    SceneObject* first = live();
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int active;
    };
    // The first case asks for the index that is already live. The other two ask for index 1, whose
    // name gives no template, so there is nothing to put in the old cafe's place.
    const Case cases[] = {
        {"the same cafe", {"MelonDock", "BerryYard", "BananaZoo"}, 0},
        {"a cafe without a file", {"MelonDock", "NoSuchCafe"}, 1},
        {"a refused name", {"MelonDock", "../Scenes/Game"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levels->Levels = c.names;
        // The planets are opened first so that the panel checks below prove a change back to
        // gameplay and not just the state the world started in.
        ui->OpenPlanets();
        switchTo(c.active);
        EXPECT_EQ(live(), first) << "the live cafe stays";
        EXPECT_EQ(cafes(), std::vector<std::string>{"MelonDock"});
        EXPECT_TRUE(panels["GameplayHud"]->activeSelf());
        EXPECT_FALSE(panels["PlanetsHud"]->activeSelf());
        EXPECT_TRUE(gameplayWorld->activeSelf());
    }
}

}  // namespace

namespace {

// The game scene as shipped, with every manager it has: a cafe in play is replaced by another and
// comes back, and the game runs on in each.
TEST(ShippedLevels, TheGameSceneSwitchesToEachCafeInPlayAndBack) {
    // This test has no fixture to clean up around it, so it resets the engine itself, here and
    // again at its end.
    Engine::reset();
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow("Scenes/Game", problems)) << ProblemsText(problems);
    const auto run = [](int frames) {
        for (int i = 0; i < frames; ++i)
            FrameLoop::instance().runFrame(1.0 / 60.0);
    };
    run(2);
    game::GameManager* gm = game::GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->PlayGame();
    Prefs::setInt("TotalCoins", 5000);
    run(60 * 15);  // customers come in, cups and crates appear
    // The order visits both other cafes and then returns to index 0, so the first cafe is also
    // rebuilt after having been removed.
    for (int index : {1, 2, 0}) {
        SCOPED_TRACE(index);
        Prefs::setInt("ActiveLevel", index);
        gm->CreateLevel();
        run(60 * 10);
        const LevelManager* levels = gm->levelManager.get();
        EXPECT_EQ(levels->SpawnedIndex(), index);
        EXPECT_EQ(World::instance().findAll<Level>(true).size(), 1u);
        // The cafe has to be the first child of the gameplay world, so a replacement appended
        // after the other children would fail here.
        EXPECT_EQ(World::instance().findObject("GameplayWorld")->child(0), levels->SpawnedLevel.get());
        EXPECT_EQ(levels->SpawnedLevelComponent()->WhichLevel, index + 1);
        const game::TasksMan* tasks = gm->tasksMan.get();
        ASSERT_NE(tasks, nullptr);
        EXPECT_FALSE(tasks->LevelLocks.empty()) << "the new cafe's locks joined the task list";
        for (const platform::Ref<game::LevelLock>& lock : tasks->LevelLocks) {
            // A reference turns empty once its object is gone, which is how a leftover lock is
            // noticed. The assertion also has to stop the test, because the next line dereferences
            // the lock.
            ASSERT_TRUE(lock) << "a lock of the replaced cafe stayed in the task list";
            EXPECT_TRUE(lock->object().isChildOf(*levels->SpawnedLevel.get()));
        }
    }
    Engine::reset();
}

}  // namespace
