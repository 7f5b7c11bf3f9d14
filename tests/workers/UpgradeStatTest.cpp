/*
 * Checks how upgrade levels travel from saved preferences to the bars and the player's stacks. A
 * level is an integer stored under a key made of the cafe's number, the group's name and a suffix
 * for the kind. Raising or refreshing a group reads that key again, copies the level into the
 * group's field, redraws the bar as level / 5 and resizes the player's stacks to level + 3. Most
 * tests build the scene first, change a preference directly or call a raise, and then compare
 * these places with one another.
 */
#include "workers/UpgradeStat.h"

#include "core/CashMan.h"
#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Services.h"
#include "platform/ui/UiImage.h"
#include "progression/Level.h"
#include "services/Analytics_Man.h"
#include "support/GameFixture.h"
#include "workers/UpgradeCost.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using game::UpgradeKey;
using game::UpgradeKind;
using game::UpgradeStat;

namespace {

// Saved levels are found only through this exact text, so a change of format would orphan them.
// There is no separator between number and group, and a two-digit level such as 10 is written
// whole.
TEST(UpgradeKey, LevelThenGroupThenTheLevelsSuffix) {
    EXPECT_EQ(UpgradeKey(1, "Player", UpgradeKind::Capacity), "1Player_Capacity");
    EXPECT_EQ(UpgradeKey(2, "Cashier", UpgradeKind::Speed), "2Cashier_Speed");
    EXPECT_EQ(UpgradeKey(1, "Helper", UpgradeKind::HarvestSpeed), "1Helper_HarvestSpeed");
    EXPECT_EQ(UpgradeKey(10, "Player", UpgradeKind::HandCartCapacity), "10Player_HandCartCapacity");
}

// The game scene with a cafe of number 1 and the upgrade panel (hidden) with its four groups, each
// with its four bars.
class Upgrades : public testing_support::GameFixture {
protected:
    // Not run by SetUp: a test calls it itself before using `hud`, `manager` or `cafe`, and can
    // store preferences or leave the cafe out beforehand. The cafe must exist before the manager
    // is enabled, because its number begins the keys the panel loads.
    void Build() {
        build();
        cafe = make("MelonDock")->addComponent<game::Level>();
        cafe->WhichLevel = 1;
        gm->analytics_Man = make("Analytics", &gm->object())->addComponent<game::Analytics_Man>();
        // Wired while inactive, as a scene loads: enabling the manager loads the panel.
        SceneObject* managerObj = make("Upgrades");
        managerObj->setActive(false);
        manager = managerObj->addComponent<game::UpgradeManager>();
        SceneObject* panel = make("UpgradeHud", managerObj);
        panel->setActive(false);
        hud = panel->addComponent<game::UpgradeHud>();
        hud->Playerupgrade = Group(panel, "Player");
        hud->Cashierupgrade = Group(panel, "Cashier");
        hud->Workerupgrade = Group(panel, "Worker");
        hud->Harvesterupgrade = Group(panel, "Harvester");
        manager->UpgradeHud = hud;
        gm->upgradeManager = manager;
        managerObj->setActive(true);
        step();
    }

    // `name` serves both as the object's name and as the middle part of the group's preference
    // keys.
    UpgradeStat* Group(SceneObject* panel, const std::string& name) {
        SceneObject* card = make(name, panel);
        auto* stat = card->addComponent<UpgradeStat>();
        stat->PrefName = name;
        stat->CapacityProgress = Bar(card);
        stat->SpeedProgress = Bar(card);
        stat->HarvestSpeedProgress = Bar(card);
        stat->HandCartCapacityProgress = Bar(card);
        return stat;
    }
    UiImage* Bar(SceneObject* card) {
        auto* bar = make("Bar", card)->addComponent<UiImage>();
        bar->setImageType(ImageType::Filled);
        // Levels 0 to 5 fill a bar in steps of 0.2, so none gives 0.7 and a bar the refresh missed
        // shows up in the tests.
        bar->setFillAmount(0.7f);  // anything; a refresh redraws it
        return bar;
    }
    // Returns the live list, so later reports appear in it. The cast to a reference throws if the
    // installed service is not the fake one.
    static std::vector<FakeAnalytics::Event>& Events() {
        return dynamic_cast<FakeAnalytics&>(Services::analytics()).events;
    }
    UpgradeStat& PlayerGroup() { return *hud->Playerupgrade; }

    game::Level* cafe = nullptr;
    game::UpgradeManager* manager = nullptr;
    game::UpgradeHud* hud = nullptr;
};

TEST_F(Upgrades, AFreshCafeShowsEmptyBarsAndStacksOfThree) {
    Build();
    for (UpgradeStat* group : {hud->Playerupgrade.get(), hud->Cashierupgrade.get(), hud->Workerupgrade.get(),
                               hud->Harvesterupgrade.get()}) {
        SCOPED_TRACE(group->PrefName);
        for (UiImage* bar : {group->CapacityProgress.get(), group->SpeedProgress.get(),
                             group->HarvestSpeedProgress.get(), group->HandCartCapacityProgress.get()})
            EXPECT_EQ(bar->fillAmount(), 0);
        EXPECT_EQ(group->Capacity + group->Speed + group->HarvestSpeed + group->HandCartCapacity, 0);
    }
    // Level 0 plus the base of 3; both stacks follow the same sum.
    EXPECT_EQ(player->HandStack->MaxSize, 3);
    EXPECT_EQ(player->TheHandCart->TheStack->MaxSize, 3);
}

// Runs the same checks on each kind through member pointers. Every row pairs a raise with its own
// key, field, bar and event name, so a raise that writes another kind's key or bar fails its row.
TEST_F(Upgrades, RaisingStoresTheNextLevelRedrawsItsBarAndReportsItAlsoAtTheTop) {
    struct Case {
        void (UpgradeStat::*raise)();
        UpgradeKind kind;
        int UpgradeStat::*level;
        Ref<UiImage> UpgradeStat::*bar;
        const char* event;
    };
    const Case cases[] = {
        {&UpgradeStat::UpgradeCapacity, UpgradeKind::Capacity, &UpgradeStat::Capacity,
         &UpgradeStat::CapacityProgress, "UpgradeCapacity"},
        {&UpgradeStat::UpgradeSpeed, UpgradeKind::Speed, &UpgradeStat::Speed, &UpgradeStat::SpeedProgress,
         "UpgradeSpeed"},
        {&UpgradeStat::UpgradeHarvestSpeed, UpgradeKind::HarvestSpeed, &UpgradeStat::HarvestSpeed,
         &UpgradeStat::HarvestSpeedProgress, "UpgradeHarvestSpeed"},
        {&UpgradeStat::UpgradeHandCartCapacity, UpgradeKind::HandCartCapacity, &UpgradeStat::HandCartCapacity,
         &UpgradeStat::HandCartCapacityProgress, "UpgradeHandCartCapacity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A new scene for each case keeps levels and events from carrying over; the count of
        // exactly one event below depends on it.
        SetUp();
        Build();
        UpgradeStat& stat = *hud->Workerupgrade;
        const std::string key = UpgradeKey(1, "Worker", c.kind);
        (stat.*c.raise)();
        EXPECT_EQ(Prefs::getInt(key), 1);
        EXPECT_EQ(stat.*c.level, 1);
        EXPECT_FLOAT_EQ((stat.*c.bar)->fillAmount(), 0.2f);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_EQ(Events().back(), (FakeAnalytics::Event{ProgressionStatus::Complete, c.event}));

        // Stored behind the group's back, whose field still holds 1. With the bar emptied as well,
        // a full bar afterwards proves that the raise read 5 again and redrew 5 / 5.
        Prefs::setInt(key, 5);
        (stat.*c.bar)->setFillAmount(0);
        (stat.*c.raise)();
        EXPECT_EQ(Prefs::getInt(key), 5) << "the top level stays";
        EXPECT_FLOAT_EQ((stat.*c.bar)->fillAmount(), 1) << "still refreshed";
        EXPECT_EQ(Events().size(), 2u) << "still reported";
        TearDown();
    }
    // Leaves a scene set up for the framework's own TearDown, since the loop has already torn down
    // its last one.
    SetUp();
}

TEST_F(Upgrades, RaisingThePlayersLevelsResizesItsStacksAtOnce) {
    Build();
    PlayerGroup().UpgradeCapacity();
    EXPECT_EQ(player->HandStack->MaxSize, 4);
    for (int i = 0; i < 5; ++i)
        PlayerGroup().UpgradeHandCartCapacity();
    // Five raises take the level from 0 to 5, and 5 + 3 = 8.
    EXPECT_EQ(player->TheHandCart->TheStack->MaxSize, 8);
    // Any group's refresh reaches the player.
    Prefs::setInt("1Player_Capacity", 3);
    // The player's group still holds level 1 from its raise, so the stack stays at 1 + 3 = 4 until
    // that group rereads the stored 3 and gives 6.
    hud->Cashierupgrade->RefreshAll();
    EXPECT_EQ(player->HandStack->MaxSize, 4) << "the player's own group was not reread";
    PlayerGroup().RefreshAll();
    EXPECT_EQ(player->HandStack->MaxSize, 6);
}

TEST_F(Upgrades, EachCafeKeepsItsOwnLevels) {
    Build();
    PlayerGroup().UpgradeCapacity();
    PlayerGroup().UpgradeCapacity();
    EXPECT_EQ(Prefs::getInt("1Player_Capacity"), 2);

    // `cafe` is not reset, so it must not be used in the rest of this test.
    world().destroy(&cafe->object());
    step();
    make("BerryYard")->addComponent<game::Level>()->WhichLevel = 2;
    // With cafe 2 present the panel reads "2Player_Capacity", which was never stored, so the level
    // falls back to 0 and the stack to 3.
    hud->Refresh();
    EXPECT_EQ(PlayerGroup().Capacity, 0);
    EXPECT_EQ(player->HandStack->MaxSize, 3);
    PlayerGroup().UpgradeCapacity();
    EXPECT_EQ(Prefs::getInt("2Player_Capacity"), 1);
    EXPECT_EQ(Prefs::getInt("1Player_Capacity"), 2) << "the other cafe's level is untouched";
}

// The limit applies on reading: a stored 9 counts as 5, giving a full bar and a stack of 8, while
// -1 counts as 0. Refreshing is enough to show this; the raise at the end checks what is written
// back.
TEST_F(Upgrades, StoredLevelsReadWithinZeroToFive) {
    struct Case {
        int stored;
        int read;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{5, 5}, Case{9, 5}}) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Build();
        for (UpgradeKind kind : {UpgradeKind::Capacity, UpgradeKind::Speed, UpgradeKind::HarvestSpeed,
                                 UpgradeKind::HandCartCapacity})
            Prefs::setInt(UpgradeKey(1, "Player", kind), c.stored);
        PlayerGroup().RefreshAll();
        EXPECT_EQ(PlayerGroup().Capacity, c.read);
        EXPECT_EQ(PlayerGroup().Speed, c.read);
        EXPECT_EQ(PlayerGroup().HarvestSpeed, c.read);
        EXPECT_EQ(PlayerGroup().HandCartCapacity, c.read);
        EXPECT_FLOAT_EQ(PlayerGroup().SpeedProgress->fillAmount(), static_cast<float>(c.read) / 5);
        EXPECT_EQ(player->HandStack->MaxSize, c.read + 3);
        if (c.stored == 9) {
            PlayerGroup().UpgradeCapacity();
            EXPECT_EQ(Prefs::getInt("1Player_Capacity"), 5) << "raising an out-of-range level stores the top";
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Upgrades, OpeningShowsThePanelAndTurnsThePlayerClosingHidesIt) {
    Build();
    player->object().setEulerAngles({0, 30, 0});
    // The stand is given neither manager nor panel, so opening has to reach them by itself.
    auto* stand = make("UpgradeStand")->addComponent<game::UpgradeStand>();
    stand->OpenUpgrades();
    EXPECT_TRUE(hud->IsOpen());
    const Vec3 facing = math::EulerAngles(player->object().rotation());
    // The angle is converted to a rotation and back, hence the tolerance.
    EXPECT_NEAR(facing.y, 180, 1e-3);
    EXPECT_NEAR(facing.x, 0, 1e-3);
    manager->CloseUpgrades();
    EXPECT_FALSE(hud->IsOpen());
}

// Skips the usual build so that the manager wakes with no game manager, and wires the panel only
// after the component is added. The group has no bars, so refreshing must also work without them.
TEST_F(Upgrades, AManagerEnabledBeforeTheGameManagerRefreshesThePanelOnceItExists) {
    Prefs::setInt("0Player_Capacity", 2);  // no cafe spawned: its number reads 0
    SceneObject* managerObj = make("Upgrades");
    SceneObject* panel = make("UpgradeHud", managerObj);
    auto* stat = make("Player", panel)->addComponent<UpgradeStat>();
    stat->PrefName = "Player";
    auto* early = managerObj->addComponent<game::UpgradeManager>();
    early->UpgradeHud = panel->addComponent<game::UpgradeHud>();
    early->UpgradeHud->Playerupgrade = stat;
    EXPECT_TRUE(early->isInvokingLater("checkrefresh")) << "asks again while there is no game manager";
    step(20);
    EXPECT_TRUE(early->isInvokingLater("checkrefresh"));
    EXPECT_EQ(stat->Capacity, 0) << "not loaded yet";

    SceneObject* managers = make("GameManager");
    managers->addComponent<game::GameManager>();
    // At 60 frames a second six frames make 0.1 s exactly; the seventh keeps rounding from
    // deciding the result.
    step(7);  // just over 0.1 s: the next retry has run
    EXPECT_EQ(stat->Capacity, 2);
    EXPECT_FALSE(early->isInvokingLater("checkrefresh")) << "stops once refreshed";
}

TEST_F(Upgrades, APricedControlUpgradesOnlyWhenTheWalletPays) {
    Build();
    gm->cashman = make("Cash", &gm->object())->addComponent<game::CashMan>();
    auto* cost = make("CapacityButton")->addComponent<game::UpgradeCost>();
    cost->Cost = 100;
    // The target is wired by component and method name as text, so renaming either one means
    // changing it here too.
    cost->Paid.add(&PlayerGroup().object(), "UpgradeStat", "UpgradeCapacity");

    // One coin short of the price: the purchase is refused, and neither the level nor the coins
    // may change.
    Prefs::setInt(game::keys::TotalCoins, 99);
    EXPECT_FALSE(cost->Buy());
    EXPECT_EQ(Prefs::getInt("1Player_Capacity"), 0);
    EXPECT_EQ(Prefs::getInt(game::keys::TotalCoins), 99);

    step(4);  // past the wallet's spending rate
    Prefs::setInt(game::keys::TotalCoins, 150);
    EXPECT_TRUE(cost->Buy());
    EXPECT_EQ(Prefs::getInt("1Player_Capacity"), 1);
    // 150 - 100 = 50: the price is taken once, together with the single level gained.
    EXPECT_EQ(Prefs::getInt(game::keys::TotalCoins), 50);
}

}  // namespace
