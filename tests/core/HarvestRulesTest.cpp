// The game manager's plant rules: the choices on plain positions, then the regrowth and
// nearest-plant operations on plants in a scene.

#include "core/HarvestRules.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/SubArea.h"
#include "stations/Harvestable.h"
#include "stations/HarvestableParts.h"
#include "support/GameFixture.h"
#include "support/Plants.h"

#include <gtest/gtest.h>

using namespace game;
using platform::Vec3;

namespace {

// Positions lie along the X axis at step, 2 * step and so on, so the last index is the farthest
// from the origin. Row(4, 20) gives 20, 40, 60 and 80.
std::vector<Vec3> Row(int count, float step) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i)
        out.push_back({step * static_cast<float>(i + 1), 0, 0});
    return out;
}

// With a spacing of 20 each plant is beyond ten units, so only the count can hold regrowth back.
// Four waiting against a threshold of 4 is enough and picks index 3, at 80 units. An empty list
// meets a threshold of 0 but still yields -1.
TEST(Regrowth, FewerWaitingThanTheThresholdNeverRegrow) {
    EXPECT_EQ(PickPlantToRegrow(Row(9, 20), Vec3(0), 10), -1);
    EXPECT_EQ(PickPlantToRegrow(Row(3, 20), Vec3(0), 4), -1);
    EXPECT_EQ(PickPlantToRegrow(Row(4, 20), Vec3(0), 4), 3);
    EXPECT_EQ(PickPlantToRegrow({}, Vec3(0), 0), -1);
}

TEST(Regrowth, TheThresholdIsTenOrTheWholeSmallerPatch) {
    EXPECT_EQ(RegrowThreshold(12), 10u);
    EXPECT_EQ(RegrowThreshold(10), 10u);
    EXPECT_EQ(RegrowThreshold(4), 4u);
    EXPECT_EQ(RegrowThreshold(1), 1u);
}

TEST(Regrowth, TheFarthestBeyondTenUnitsRegrows) {
    std::vector<Vec3> waiting = Row(10, 2);  // 2..20 units away
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0), 10), 9);
    // Index 3 moves from 8 units to 30 on another axis, so it overtakes index 9 at 20. The choice
    // goes by distance, not by place in the list.
    waiting[3] = {0, 0, 30};
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0), 10), 3);
}

TEST(Regrowth, NothingRegrowsWhileThePlayerIsNearAll) {
    std::vector<Vec3> waiting(10, Vec3(10, 0, 0));  // exactly 10 units is not beyond
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0), 10), -1);
    waiting[7] = {10.01f, 0, 0};
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0), 10), 7);
}

TEST(Regrowth, EqualDistancesKeepTheEarlierPlant) {
    std::vector<Vec3> waiting(12, Vec3(15, 0, 0));
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0), 10), 0);
}

// The three flags mean locked, used and bare, in that order, and one of them is enough to rule a
// plant out. Index 3 at 4 units then beats index 4 at 5, although three nearer plants come first.
TEST(NearestPlant, SkipsLockedUsedAndBarePlants) {
    std::vector<PlantCandidate> plants = {
        {{1, 0, 0}, true, false, false},  // locked
        {{2, 0, 0}, false, true, false},  // harvested
        {{3, 0, 0}, false, false, true},  // no parts left
        {{4, 0, 0}, false, false, false}, {{5, 0, 0}, false, false, false},
    };
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), 3);
}

// All three plants are 5 units away, and a later one must be strictly nearer to replace the first.
// The limit is strict too: a plant at exactly 1000 units is out of range.
TEST(NearestPlant, TiesKeepTheEarlierAndTheRangeIsBelowAThousand) {
    std::vector<PlantCandidate> plants = {{{0, 0, 5}}, {{5, 0, 0}}, {{0, 0, -5}}};
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), 0);
    std::vector<PlantCandidate> far = {{{1000, 0, 0}}, {{0, 1500, 0}}};
    EXPECT_EQ(PickNearestPlant(far, Vec3(0)), -1);
    EXPECT_EQ(PickNearestPlant({}, Vec3(0)), -1);
}

// Flags left out of a row are false, so each plant here is ruled out by exactly one of them.
TEST(NearestPlant, NoneWhenEveryPlantIsUnavailable) {
    std::vector<PlantCandidate> plants = {
        {{1, 0, 0}, true}, {{2, 0, 0}, false, true}, {{3, 0, 0}, false, false, true}};
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), -1);
}

// Plants keep their used state in the preference store, so it is emptied both before and after
// each test; otherwise a plant with the same key would start out harvested.
class HarvestedPlants : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        platform::PrefStore::instance().reset();
        build();
        step();
        player->object().setPosition({0, 0, 0});
        patch = make("Patch");
    }
    void TearDown() override {
        platform::PrefStore::instance().reset();
        GameFixture::TearDown();
    }
    // A plant of the patch `distance` units from the player, saved as used up when `used`; it
    // reads its state when it starts, in the next frame.
    Harvestable* plant(float distance, bool used = false, platform::SceneObject* parent = nullptr) {
        parent = parent ? parent : patch;
        Harvestable* p = testing_support::BuildPlant(parent, {distance, 0, 0});
        // The key contains the sibling index, so it can be formed only once the plant is in place
        // under its parent. It must also be saved before the next step, when the plant reads it.
        if (used) platform::Prefs::setInt(HarvestableKey(0, -1, p->object().siblingIndex()), 1);
        return p;
    }
    // Since regrowth clears the flag, the number of plants set up as used minus this count tells
    // how many have regrown.
    static int UsedCount(const std::vector<Harvestable*>& plants) {
        int used = 0;
        for (const Harvestable* p : plants)
            used += p->IsUsed ? 1 : 0;
        return used;
    }
    platform::SceneObject* patch = nullptr;
};

struct RegrowthCase {
    const char* name;
    int plants;
    int used;
    int locked;  // further plants of the level, under a sub-area still locked
    // Distance of the first plant; each later one stands 0.1 further out, so no two in a row tie.
    float distance;
    int regrownWithinASecond;
};

// In the ten of twelve row the waiting plants stand at 15.0 to 15.9, and the last one regrows.
// That leaves nine, below the threshold of 10, so regrowth stops. In the locked row, counting all
// seven plants would raise the threshold to 7 and the four waiting would never reach it; counting
// only the open ones gives 4.
TEST_F(HarvestedPlants, RegrowthFollowsThePatchSizeAndTheDistanceTable) {
    const RegrowthCase cases[] = {
        {"a small patch used up entirely regrows one", 4, 4, 0, 15, 1},
        {"none while the player is near every plant", 4, 4, 0, 5, 0},
        {"nine of twelve never regrow", 12, 9, 0, 15, 0},
        {"ten of twelve regrow one", 12, 10, 0, 15, 1},
        {"locked plants do not count towards the patch", 4, 4, 3, 15, 1},
    };
    for (const RegrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        patch = make("Patch");
        std::vector<Harvestable*> plants;
        for (int i = 0; i < c.plants; ++i)
            plants.push_back(plant(c.distance + 0.1f * static_cast<float>(i), i < c.used));
        // The area is added after the patch's own plants, so their sibling indexes still start at
        // 0. As a child of the patch it is also destroyed with it.
        platform::SceneObject* area = make("Area", patch);
        // Numbered past the level's open sub-area (none saved), so it stays locked.
        area->addComponent<SubArea>()->Which = 1;
        // Spacers keep the locked plants' places apart from the patch's.
        for (int i = 0; i < 12; ++i)
            make("Spacer", area);
        for (int i = 0; i < c.locked; ++i)
            plant(c.distance, false, area);
        // Sixty-one frames are just over one second at the target rate of 60; the 180 that follow
        // would reveal a second regrowth.
        step(61);
        EXPECT_EQ(c.used - UsedCount(plants), c.regrownWithinASecond);
        step(180);
        EXPECT_EQ(c.used - UsedCount(plants), c.regrownWithinASecond) << "and no more while nothing changes";
        if (c.regrownWithinASecond == 1) {
            // Only the first c.used plants are waiting and distance grows with the index, so the
            // farthest of them is at c.used - 1.
            EXPECT_FALSE(plants[static_cast<size_t>(c.used - 1)]->IsUsed) << "the farthest regrows";
        }
        // The next row numbers its plants from 0 again and would meet the same saved keys, so the
        // objects, the waiting list and the saved flags are all cleared between rows.
        world().destroy(patch);
        gm->CreateLevel();
        platform::PrefStore::instance().reset();
        step();
    }
}

TEST_F(HarvestedPlants, WalkingAwayFromWaitingPlantsLetsOneRegrowWithinASecond) {
    std::vector<Harvestable*> plants;
    for (int i = 0; i < 4; ++i)
        plants.push_back(plant(3.0f + i, true));
    // All four plants wait and the threshold is 4, but they stand 3 to 6 units away, so distance
    // alone holds them back.
    step(180);
    EXPECT_EQ(UsedCount(plants), 4);
    EXPECT_EQ(gm->harveststable.size(), 4u);

    // From here the plants are 23 to 26 units away. The one at 26 regrows, and the three left are
    // fewer than the threshold.
    player->object().setPosition({-20, 0, 0});
    step(61);
    EXPECT_EQ(UsedCount(plants), 3);
    EXPECT_FALSE(plants[3]->IsUsed) << "the farthest";
    EXPECT_EQ(platform::Prefs::getInt(plants[3]->prefname), 0) << "saved as growing";
    EXPECT_EQ(gm->harveststable.size(), 3u) << "it leaves the list";
}

// The second plant makes the patch two strong, so one waiting plant cannot regrow and drop off the
// list. The size would therefore show a second entry.
TEST_F(HarvestedPlants, APlantListedAlreadyIsNotListedAgain) {
    Harvestable* p = plant(3, true);
    plant(4);
    step();
    ASSERT_EQ(gm->harveststable.size(), 1u);
    p->Refresh();
    gm->ResetHarvestable(p, 0);
    EXPECT_EQ(gm->harveststable.size(), 1u);
}

TEST_F(HarvestedPlants, TheNearestPlantSkipsLockedHarvestedAndBareOnes) {
    platform::SceneObject* lockedArea = make("Locked");
    auto* area = lockedArea->addComponent<SubArea>();
    area->Which = 1;  // past the level's open sub-area (none saved)
    plant(1, false, lockedArea);
    // The harvested plant stands where the locked one's key cannot meet it.
    Harvestable* bare = plant(3);
    Harvestable* open = plant(4);
    plant(2, true);
    plant(5);
    step();
    bare->Parts.clear();
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), open);

    // The flag is read at the time of the call, so no step is needed before the plant at 1 unit
    // becomes the nearest.
    area->Unlocked = true;
    EXPECT_NE(gm->GetRandomHarvestable(&player->object()), open)
        << "an unlocked sub-area's plant is eligible";
    // With the plants at 4 and 1 units inactive, the one at 2 harvested and the one at 3 bare,
    // only the plant at 5 remains. Turning off the area also hides the plant under it.
    open->object().setActive(false);
    lockedArea->setActive(false);
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object())->object().position().x, 5)
        << "inactive plants are not found";
}

// One plant is free but too far, the other near but harvested. A null object to measure from gives
// null as well.
TEST_F(HarvestedPlants, NoneWhenNothingCanBeHarvestedWithinAThousandUnits) {
    plant(1001);
    plant(3, true);
    step();
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), nullptr);
    EXPECT_EQ(gm->GetRandomHarvestable(nullptr), nullptr);
}

TEST_F(HarvestedPlants, CreatingTheLevelEmptiesTheWaitingList) {
    plant(1, true);
    step();
    ASSERT_EQ(gm->harveststable.size(), 1u);
    gm->CreateLevel();
    EXPECT_TRUE(gm->harveststable.empty());
}

}  // namespace
