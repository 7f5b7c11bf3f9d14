// A plant: its saved key, the fruit it hands to a harvester, its whole, loose and bare looks, its
// saved used-up state at start and before the player exists, and its regrowth.

#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/Level.h"
#include "progression/SubArea.h"
#include "stations/HarvestableParts.h"
#include "stations/Harvester.h"
#include "stations/StationFixture.h"
#include "support/GameFixture.h"
#include "support/Plants.h"

#include <cmath>

using namespace platform;
using game::Harvestable;
using game::HarvestableParts;
using testing_support::BuildPlant;

namespace {

// Checks plants from the key function alone, through single plants built in a small level, to the
// melon patch of a shipped level. Most tests build a plant, step a frame so that it starts and
// settles its key, then call Harvest, Refresh or ResetUsed directly and compare flags, visible
// objects and the saved value. Parts holds the fruit still to be taken and shrinks with each
// harvest, while OrigiParts keeps the full list in its fixed order. Harvested fruit goes into the
// harvester's MovingParts, where the tests read which one was chosen.
TEST(HarvestableKey, ComposesLevelSubAreaAndChildIndex) {
    EXPECT_EQ(game::HarvestableKey(1, -1, 4), "1_Harvestable4");
    // Sub-area 0 is a real number and stays in the key; only the -1 above leaves that part out.
    EXPECT_EQ(game::HarvestableKey(2, 0, 4), "2_0_Harvestable4");
    EXPECT_EQ(game::HarvestableKey(2, 1, 5), "2_1_Harvestable5");
    EXPECT_EQ(game::HarvestableKey(3, 2, 10), "3_2_Harvestable10");
}

// Supplies a harvester and a level numbered 2, which is why the keys in these tests start with 2.
class Plants : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Saved values outlive a test, and a plant reads its own at start, so the store is emptied
        // before anything is built and again in TearDown.
        PrefStore::instance().reset();
        build();
        step();
        // A tool off to the side, aimed away from every plant: its muzzle is where fruit is measured from.
        SceneObject* tool = make("Tool");
        tool->setPosition({0, 0, -50});
        tool->setForward({0, 0, -1});
        harvester = tool->addComponent<game::Harvester>();
        harvester->Muzzle = make("Muzzle", tool);
        // This is a world position: the muzzle sits near the origin although its tool is 50 units
        // back, so plants at x = 5 are well within the 100 units that a harvest reaches.
        harvester->Muzzle->setPosition({0, 0.5f, 0});
        level = make("Cafe");
        level->addComponent<game::Level>()->WhichLevel = 2;
    }
    void TearDown() override {
        PrefStore::instance().reset();
        GameFixture::TearDown();
    }
    // Reads the object's own flag and not its parents', so a child of a hidden object can still
    // count as shown.
    static bool Shown(const ObjectRef& o) { return o && o->activeSelf(); }
    static bool ColliderOn(const Harvestable& plant) { return plant.getComponent<Collider>()->enabled(); }

    game::Harvester* harvester = nullptr;
    SceneObject* level = nullptr;
};

TEST_F(Plants, TheKeyIsTheLevelsNumberAndThePlantsPlaceAmongItsSiblings) {
    BuildPlant(level, {5, 0, 0});
    make("Rock", level);
    // The first plant is child 0 and the rock child 1, so this plant gets 2. Counting plants alone
    // would give 1.
    Harvestable* third = BuildPlant(level, {7, 0, 0});
    step();
    EXPECT_EQ(third->prefname, "2_Harvestable2");
}

TEST_F(Plants, APlantInASubAreaSavesUnderTheSubAreasNumber) {
    SceneObject* region = make("BackYard", level);
    region->addComponent<game::SubArea>()->Which = 1;
    for (int i = 0; i < 5; ++i)
        make("Rock", region);
    // The five rocks take places 0 to 4 in the sub-area, which leaves 5 for the plant.
    Harvestable* plant = BuildPlant(region, {5, 0, 0});
    step();
    EXPECT_EQ(plant->prefname, "2_1_Harvestable5");
}

TEST_F(Plants, EachHarvestTakesTheFruitNearestTheMuzzleAndTheLaterOfEquals) {
    Harvestable* plant = BuildPlant(level, {5, 0, 0}, 4);
    step();
    const Vec3 muzzle = harvester->Muzzle->position();
    // Distances from the muzzle are 3, 1, 1 and 101, so the fruit should go in the order 2, 1, 0,
    // and the last should stay.
    const Vec3 at[] = {muzzle + Vec3(3, 0, 0), muzzle + Vec3(0, 1, 0), muzzle + Vec3(-1, 0, 0),
                       muzzle + Vec3(0, 0, 101)};
    std::vector<SceneObject*> fruit;
    for (size_t i = 0; i < 4; ++i) {
        // The pointers are kept here because Parts loses entries as fruit is taken and its indexes
        // shift.
        fruit.push_back(plant->Parts[i].get());
        fruit[i]->setPosition(at[i]);
    }
    EXPECT_TRUE(Shown(plant->SimpleObj));
    EXPECT_FALSE(Shown(plant->PartsObj));

    plant->Harvest(harvester);
    ASSERT_EQ(harvester->MovingParts.size(), 1u);
    EXPECT_EQ(harvester->MovingParts[0].get(), fruit[2]) << "the later of two at one unit";
    EXPECT_FALSE(Shown(plant->SimpleObj)) << "some fruit gone: the loose fruit shows";
    EXPECT_TRUE(Shown(plant->PartsObj));
    plant->Harvest(harvester);
    plant->Harvest(harvester);
    EXPECT_EQ(harvester->MovingParts[1].get(), fruit[1]);
    EXPECT_EQ(harvester->MovingParts[2].get(), fruit[0]);
    // Only the fruit at 101 units is left, so this call takes nothing. That fruit still counts as
    // remaining, which keeps the plant from being used up.
    plant->Harvest(harvester);
    EXPECT_EQ(harvester->MovingParts.size(), 3u) << "fruit beyond 100 units is never taken";
    EXPECT_FALSE(plant->IsUsed);
}

TEST_F(Plants, TheLastFruitTakenUsesThePlantUpAndSavesIt) {
    Harvestable* plant = BuildPlant(level, {5, 0, 0}, 2);
    step();
    plant->Harvest(harvester);
    EXPECT_FALSE(plant->IsUsed);
    plant->Harvest(harvester);
    EXPECT_TRUE(plant->IsUsed);
    // Level 2 and first child give this key.
    EXPECT_EQ(Prefs::getInt("2_Harvestable0"), 1);
    EXPECT_TRUE(Shown(plant->UsedObj));
    EXPECT_FALSE(Shown(plant->NotUsedObj));
    EXPECT_FALSE(ColliderOn(*plant));
    ASSERT_EQ(gm->harveststable.size(), 1u);
    EXPECT_EQ(gm->harveststable[0].get(), plant);
}

TEST_F(Plants, APlantSavedAsUsedStartsBareWithItsColliderOffAndIsListedOnce) {
    // Saved before the plant is built, because the plant picks the value up when it starts.
    Prefs::setInt("2_Harvestable0", 1);
    Harvestable* plant = BuildPlant(level, {5, 0, 0});
    step();
    EXPECT_TRUE(plant->IsUsed);
    EXPECT_TRUE(plant->Parts.empty());
    EXPECT_TRUE(Shown(plant->UsedObj));
    EXPECT_FALSE(Shown(plant->NotUsedObj)) << "the whole plant inside it is hidden with it";
    EXPECT_FALSE(Shown(plant->PartsObj));
    EXPECT_FALSE(ColliderOn(*plant));
    // A second refresh finds the same saved state and must not list the plant again.
    plant->Refresh();
    ASSERT_EQ(gm->harveststable.size(), 1u);
    EXPECT_EQ(gm->harveststable[0].get(), plant);
}

TEST_F(Plants, RegrowingPutsEveryFruitBackAtItsRestPoseInItsFixedOrder) {
    Harvestable* plant = BuildPlant(level, {5, 0, 0}, 3);
    step();
    std::vector<SceneObject*> fruit;
    // Taken from OrigiParts because its order stays fixed, so it can be compared index by index
    // after the regrowth.
    for (const ObjectRef& f : plant->OrigiParts)
        fruit.push_back(f.get());
    for (int i = 0; i < 3; ++i)
        plant->Harvest(harvester);
    for (SceneObject* f : fruit) {  // flown off and put away
        // No frame runs after the harvests, so the harvester has not moved the fruit. The test
        // displaces and hides it by hand to give the reset something to undo.
        f->setPosition({9, 9, 9});
        f->setActive(false);
    }
    ASSERT_TRUE(plant->IsUsed);

    plant->ResetUsed();
    EXPECT_FALSE(plant->IsUsed);
    EXPECT_EQ(Prefs::getInt("2_Harvestable0"), 0);
    EXPECT_TRUE(ColliderOn(*plant));
    EXPECT_TRUE(Shown(plant->NotUsedObj));
    EXPECT_FALSE(Shown(plant->UsedObj));
    EXPECT_TRUE(Shown(plant->SimpleObj)) << "whole again";
    EXPECT_FALSE(Shown(plant->PartsObj));
    ASSERT_EQ(plant->Parts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plant->Parts[i].get(), fruit[i]);
        EXPECT_TRUE(fruit[i]->activeSelf());
        // Each fruit carries its own rest pose, and the reset has to bring the fruit back to it.
        const HarvestableParts* rest = fruit[i]->getComponent<HarvestableParts>();
        EXPECT_EQ(fruit[i]->localPosition(), rest->Pos);
        EXPECT_NEAR(fruit[i]->localEulerAngles().y, rest->Rot.y, 1e-3);
    }
}

// Starts without a player, so the test can add one between two tries of Refresh.
class PlantsBeforeThePlayer : public testing_support::StationFixture {};

TEST_F(PlantsBeforeThePlayer, APlantRefreshedBeforeThePlayerExistsChangesNothingAndRetriesEveryHalfSecond) {
    // The patch has no level or sub-area, so the key starts with 0. The value says used, so a
    // refresh that went through would visibly change the plant.
    Prefs::setInt("0_Harvestable0", 1);
    Harvestable* plant = BuildPlant(make("Patch"), {5, 0, 0});
    step(25);  // 0.42 s
    EXPECT_FALSE(plant->IsUsed);
    EXPECT_FALSE(plant->UsedObj->activeSelf());
    EXPECT_TRUE(plant->NotUsedObj->activeSelf());
    EXPECT_TRUE(plant->getComponent<Collider>()->enabled());
    EXPECT_EQ(plant->Parts.size(), 5u);
    EXPECT_TRUE(plant->prefname.empty());
    EXPECT_TRUE(gm->harveststable.empty());
    EXPECT_TRUE(plant->isInvokingLater("Refresh"));

    make("Player")->addComponent<game::Player>();
    // 25 and 7 frames make 32, just past the 30 frames of half a second, so there is time for one
    // retry.
    step(7);  // past 0.5 s after the first try: the second finds the player
    EXPECT_TRUE(plant->IsUsed);
    EXPECT_TRUE(plant->UsedObj->activeSelf());
    EXPECT_FALSE(plant->getComponent<Collider>()->enabled());
    EXPECT_EQ(gm->harveststable.size(), 1u);
    EXPECT_FALSE(plant->isInvokingLater("Refresh")) << "no more tries";
}

TEST(ShippedPlants, MelonDockGrowsTwelveWatermelonPlantsWhoseFruitRestsWhereItStands) {
    // The engine is reset before and after, so this template meets no objects from other tests and
    // leaves none behind.
    Engine::reset();
    SceneObject* cafe = Resources::instance().loadTemplate("Levels/MelonDock");
    ASSERT_NE(cafe, nullptr);
    SceneObject* patch = cafe->find("SupplySide/MelonPatch");
    ASSERT_NE(patch, nullptr);
    std::vector<Harvestable*> plants = patch->getComponentsInChildren<Harvestable>(true);
    EXPECT_EQ(plants.size(), 12u);
    for (const Harvestable* plant : plants) {
        SCOPED_TRACE(plant->object().name());
        EXPECT_EQ(plant->JuiceColor, game::JuiceColor::WaterMellon);
        EXPECT_EQ(plant->object().parent(), patch) << "keys count the plants among the patch's children";
        EXPECT_TRUE(plant->getComponent<Collider>());
        EXPECT_TRUE(plant->AimPoint && plant->SimpleObj && plant->PartsObj && plant->NotUsedObj &&
                    plant->UsedObj);
        EXPECT_TRUE(plant->SimpleObj->isChildOf(*plant->NotUsedObj)) << "a used plant hides its whole model";
        EXPECT_FALSE(plant->PartsObj->isChildOf(*plant->NotUsedObj))
            << "the last fruit still flies when used up";
        // An empty list would let the fruit loop below pass without checking anything.
        ASSERT_FALSE(plant->OrigiParts.empty());
        EXPECT_EQ(plant->Parts, plant->OrigiParts);
        for (const ObjectRef& fruit : plant->OrigiParts) {
            const HarvestableParts* part = fruit->getComponent<HarvestableParts>();
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->harvestable.get(), plant);
            EXPECT_TRUE(fruit->isChildOf(*plant->PartsObj));
            EXPECT_EQ(part->Pos, fruit->localPosition());
            // The same turn can be written as 350 or -10 degrees. The difference is then 360, and
            // its remainder by 360 is 0, so whole turns do not count as a mismatch.
            const Vec3 turn = part->Rot - fruit->localEulerAngles();
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(std::remainder(turn[axis], 360.0f), 0, 1e-3) << "the same turn, however written";
        }
    }
    Engine::reset();
}

}  // namespace
