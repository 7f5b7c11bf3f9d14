#include "core/HarvestRules.h"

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

}  // namespace
