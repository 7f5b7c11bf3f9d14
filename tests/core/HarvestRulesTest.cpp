// The game manager's plant rules: the choices on plain positions, then the regrowth and
// nearest-plant operations on plants in a scene.

#include "core/HarvestRules.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/SubArea.h"
#include "stations/Harvestable.h"
#include "stations/HarvestableParts.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace game;
using platform::Vec3;

namespace {

std::vector<Vec3> Row(int count, float step) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i)
        out.push_back({step * static_cast<float>(i + 1), 0, 0});
    return out;
}

TEST(Regrowth, NineWaitingPlantsNeverRegrow) {
    EXPECT_EQ(PickPlantToRegrow(Row(9, 20), Vec3(0)), -1);
}

TEST(Regrowth, TheTenthHarvestRegrowsTheFarthestBeyondTenUnits) {
    std::vector<Vec3> waiting = Row(10, 2);  // 2..20 units away
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0)), 9);
    waiting[3] = {0, 0, 30};
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0)), 3);
}

TEST(Regrowth, NothingRegrowsWhileThePlayerIsNearAll) {
    std::vector<Vec3> waiting(10, Vec3(10, 0, 0));  // exactly 10 units is not beyond
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0)), -1);
    waiting[7] = {10.01f, 0, 0};
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0)), 7);
}

TEST(Regrowth, EqualDistancesKeepTheEarlierPlant) {
    std::vector<Vec3> waiting(12, Vec3(15, 0, 0));
    EXPECT_EQ(PickPlantToRegrow(waiting, Vec3(0)), 0);
}

TEST(NearestPlant, SkipsLockedUsedAndBarePlants) {
    std::vector<PlantCandidate> plants = {
        {{1, 0, 0}, true, false, false},  // locked
        {{2, 0, 0}, false, true, false},  // harvested
        {{3, 0, 0}, false, false, true},  // no parts left
        {{4, 0, 0}, false, false, false}, {{5, 0, 0}, false, false, false},
    };
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), 3);
}

TEST(NearestPlant, TiesKeepTheEarlierAndTheRangeIsBelowAThousand) {
    std::vector<PlantCandidate> plants = {{{0, 0, 5}}, {{5, 0, 0}}, {{0, 0, -5}}};
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), 0);
    std::vector<PlantCandidate> far = {{{1000, 0, 0}}, {{0, 1500, 0}}};
    EXPECT_EQ(PickNearestPlant(far, Vec3(0)), -1);
    EXPECT_EQ(PickNearestPlant({}, Vec3(0)), -1);
}

TEST(NearestPlant, NoneWhenEveryPlantIsUnavailable) {
    std::vector<PlantCandidate> plants = {
        {{1, 0, 0}, true}, {{2, 0, 0}, false, true}, {{3, 0, 0}, false, false, true}};
    EXPECT_EQ(PickNearestPlant(plants, Vec3(0)), -1);
}

class HarvestedPlants : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        platform::PrefStore::instance().reset();
        build();
        step();
        player->object().setPosition({0, 0, 0});
    }
    void TearDown() override {
        platform::PrefStore::instance().reset();
        GameFixture::TearDown();
    }
    // A plant with one fruit, harvested bare when `used`.
    Harvestable* plant(Vec3 at, platform::SceneObject* parent = nullptr, bool used = false) {
        platform::SceneObject* o = make("Plant", parent);
        o->setPosition(at);
        auto* h = o->addComponent<Harvestable>();
        h->prefname = "Plant" + std::to_string(++plants_);
        platform::SceneObject* fruit = make("Fruit", o);
        fruit->addComponent<HarvestableParts>()->harvestable = h;
        h->Parts.push_back(fruit);
        h->SetUp();
        if (used) {
            h->Parts.clear();
            h->IsUsed = true;
            fruit->setActive(false);
            platform::Prefs::setInt(h->prefname, 1);
        }
        return h;
    }
    int plants_ = 0;
};

TEST_F(HarvestedPlants, TheTenthHarvestRegrowsTheFarthestPlantBeyondTenUnits) {
    std::vector<Harvestable*> plants;
    for (int i = 0; i < 9; ++i)
        plants.push_back(plant({2.0f + i, 0, 0}, nullptr, true));
    for (Harvestable* p : plants)
        gm->ResetHarvestable(p, 0);
    for (Harvestable* p : plants)
        EXPECT_TRUE(p->IsUsed) << "nine never regrow";

    Harvestable* near = plant({10, 0, 0}, nullptr, true);  // exactly 10: not beyond
    gm->ResetHarvestable(near, 0);
    EXPECT_EQ(gm->harveststable.size(), 10u);
    EXPECT_TRUE(near->IsUsed);

    Harvestable* far = plant({0, 0, 25}, nullptr, true);
    gm->ResetHarvestable(far, 0);
    EXPECT_FALSE(far->IsUsed) << "the farthest regrows";
    ASSERT_EQ(far->Parts.size(), 1u);
    EXPECT_TRUE(far->Parts[0]->activeSelf()) << "with its fruit back";
    EXPECT_EQ(platform::Prefs::getInt(far->prefname), 0) << "and saved as growing";
    EXPECT_EQ(platform::Prefs::getInt(near->prefname), 1);
    EXPECT_EQ(gm->harveststable.size(), 10u) << "it leaves the list";
}

TEST_F(HarvestedPlants, TheNearestPlantSkipsLockedHarvestedAndBareOnes) {
    platform::SceneObject* lockedArea = make("Locked");
    auto* area = lockedArea->addComponent<SubArea>();
    plant({1, 0, 0}, lockedArea);
    plant({2, 0, 0}, nullptr, true);
    Harvestable* bare = plant({3, 0, 0});
    bare->Parts.clear();
    Harvestable* open = plant({4, 0, 0});
    plant({5, 0, 0});
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), open);

    area->Unlocked = true;
    EXPECT_NE(gm->GetRandomHarvestable(&player->object()), open)
        << "an unlocked sub-area's plant is eligible";
    open->object().setActive(false);
    lockedArea->setActive(false);
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object())->object().position().x, 5)
        << "inactive plants are not found";
}

TEST_F(HarvestedPlants, NoneWhenNothingCanBeHarvestedWithinAThousandUnits) {
    plant({1001, 0, 0});
    plant({3, 0, 0}, nullptr, true);
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), nullptr);
    EXPECT_EQ(gm->GetRandomHarvestable(nullptr), nullptr);
}

TEST_F(HarvestedPlants, CreatingTheLevelEmptiesTheWaitingList) {
    gm->ResetHarvestable(plant({1, 0, 0}, nullptr, true), 0);
    gm->CreateLevel();
    EXPECT_TRUE(gm->harveststable.empty());
}

}  // namespace
