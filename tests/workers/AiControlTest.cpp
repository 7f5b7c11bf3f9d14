// The hired harvesting worker on its own character: it asks for the nearest plant with fruit, walks
// up to two units off it, stays while its harvester empties the plant and moves on; a full tank sends
// it to the level's tank to pour out and back; its top speed follows the harvesting workers' level.

#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "stations/Fluid.h"
#include "stations/Harvester.h"
#include "stations/Tank.h"
#include "support/GameFixture.h"
#include "support/Plants.h"
#include "workers/AiControl.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStat.h"

#include <gtest/gtest.h>

using namespace platform;
using game::AiControl;
using game::JuiceColor;
using testing_support::BuildPlant;

namespace {

// Adds the tanks and the fluid template to the game scene. backTank and levelTank hold the pair
// made by the latest Worker call, so a test that needs them makes one worker.
class HarvestingWorkers : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Levels and amounts saved by an earlier test are wiped before build, so no component can
        // start from them.
        PrefStore::instance().reset();
        build();
        // Made under the templates root and not in the scene; every tank from MakeTank refers to
        // this one object.
        layer = world().createObjectIn(&world().templates(), "Layer");
        layer->addComponent<game::Fluid>();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        GameFixture::TearDown();
    }

    // `at` is a world position even when there is a parent, so the caller adds the parent's place
    // itself.
    game::Tank* MakeTank(SceneObject* parent, Vec3 at, float capacity) {
        SceneObject* body = make("Tank", parent);
        body->setPosition(at);
        auto* tank = body->addComponent<game::Tank>();
        tank->Capacity = capacity;
        tank->FluidPref = layer;
        tank->SpawnPoint = make("Layers", body);
        return tank;
    }

    // The worker's character at `at`, facing +z, with its suction tool and back tank, and the
    // level's tank at `tankAt`.
    AiControl* Worker(Vec3 at, Vec3 tankAt = {20, 0, 0}) {
        SceneObject* body = make("Worker", gameplayWorld);
        body->setPosition(at);
        auto* character = body->addComponent<game::Player>();
        // The worker uses the same Player class as the user's character; the type is set before
        // its first frame.
        character->type = game::Type::Npc;
        character->controller = body->addComponent<CharacterMover>();
        SceneObject* tool = make("Harvester", make("Model", body));
        tool->setLocalPosition({0, 0.8f, 0});
        auto* harvester = tool->addComponent<game::Harvester>();
        // The mask names the one layer on which BuildPlant puts its plants.
        harvester->TargetLayer = layerBit(testing_support::kPlantLayer);
        harvester->Muzzle = make("Muzzle", tool);
        harvester->Muzzle->setLocalPosition({0, 0, 0.8f});
        // One up and 0.4 behind a worker that faces +z. It holds 1 and the level's tank 10, so a
        // full load always finds room in these tests.
        backTank = MakeTank(body, at + Vec3(0, 1, -0.4f), 1);
        harvester->tank = backTank;
        levelTank = MakeTank(nullptr, tankAt, 10);
        auto* ai = body->addComponent<AiControl>();
        ai->TheP = character;
        ai->itemRemover = levelTank;
        return ai;
    }

    // Distance on the ground: y is dropped, so a difference in height doesn't count.
    static float Flat(Vec3 a, Vec3 b) { return math::Distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
    template <class Done>
    static int StepUntil(Done done, int limit = 60 * 30) {
        // The condition is asked before each frame, so one that already holds gives 0 and runs
        // nothing. The result is the number of frames run; the default limit of 1800 is thirty
        // seconds at 60 a second.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return frame;
            step();
        }
        // The last frame may have met the condition after the loop's final check, so it is asked
        // once more before -1 reports a timeout.
        return done() ? limit : -1;
    }

    SceneObject* layer = nullptr;
    game::Tank* backTank = nullptr;
    game::Tank* levelTank = nullptr;
};

// The plant is made only after half a second of idling, so a worker that asked just once at its
// start would never find it.
TEST_F(HarvestingWorkers, WithNoPlantItStandsAndAsksAgainEveryTickUntilOneGrows) {
    AiControl* worker = Worker({8, 0, 0});
    step(30);
    EXPECT_FALSE(worker->TargetItem);
    EXPECT_EQ(worker->V, 0);
    EXPECT_LT(Flat(worker->object().position(), {8, 0, 0}), 1e-3f);

    game::Harvestable* plant = BuildPlant(nullptr, {8, 0, 8});
    step(2);  // the plant starts, then the worker asks
    EXPECT_EQ(worker->TargetItem.get(), plant);
    step();
    EXPECT_FLOAT_EQ(worker->V, worker->MaxSpeed);
}

// From (8, 0) on the ground the plants are 7, about 9.2 and about 26.9 away. Once it stands near
// (8, 5) the second is about 6.3 away and the third about 23.4, so the order holds for the second
// choice too.
TEST_F(HarvestingWorkers, ItStopsTwoUnitsOffTheNearestPlantLeavesItBareAndMovesOn) {
    AiControl* worker = Worker({8, 0, 0});
    game::Harvestable* nearest = BuildPlant(nullptr, {8, 0, 7}, 20);
    game::Harvestable* next = BuildPlant(nullptr, {14, 0, 7});
    BuildPlant(nullptr, {-10, 0, 20});
    step(2);
    ASSERT_EQ(worker->TargetItem.get(), nearest);

    ASSERT_GE(StepUntil([&] { return worker->V == 0; }), 0);
    // The stop comes on the first frame within two units, so the worker is short of them by at
    // most one frame's walk; the 0.1 allowed here covers speeds up to 6 units a second.
    const float off = Flat(worker->object().position(), nearest->object().position());
    EXPECT_LT(off, 2.0f);
    EXPECT_GT(off, 1.9f);
    ASSERT_GE(StepUntil([&] { return nearest->IsUsed; }), 0) << "its harvester works the plant it faces";
    EXPECT_GT(backTank->Amount, 0.1f);
    step(2);
    EXPECT_EQ(worker->TargetItem.get(), next) << "the nearest one left";
    ASSERT_GE(StepUntil([&] { return next->IsUsed; }), 0);
}

TEST_F(HarvestingWorkers, AFullTankSendsItToTheLevelsTankToPourOutAndBackToThePlants) {
    AiControl* worker = Worker({8, 0, 0}, {0, 0, -6});
    game::Harvestable* plant = BuildPlant(nullptr, {8, 0, 7}, 20);
    step(2);
    // Filled by hand to the capacity of 1, so the change of errand doesn't depend on how fast the
    // harvester works.
    backTank->AddTankAmount(1, JuiceColor::WaterMellon);
    ASSERT_TRUE(backTank->IsFull());
    step();
    EXPECT_TRUE(worker->isfull);
    // The fruit left when the tank filled, to compare with at the end.
    const size_t fullAt = plant->Parts.size();

    // V is also 0 while it stands at a plant, so the wait asks for fluid in the level's tank as
    // well.
    ASSERT_GE(StepUntil([&] { return worker->V == 0 && levelTank->Amount > 0; }), 0);
    EXPECT_LT(Flat(worker->object().position(), levelTank->object().position()), 1.5f);
    EXPECT_TRUE(worker->isfull) << "still pouring";
    // Counted from the frame that first saw fluid arrive: 1 / 0.01 = 100 frames, with three to
    // spare for where the count begins.
    const int poured = StepUntil([&] { return !worker->isfull; });
    ASSERT_GE(poured, 0);
    EXPECT_LT(backTank->Amount, 1e-4f) << "empty but for the hundredths' rounding";
    EXPECT_NEAR(levelTank->Amount, 1.0f, 0.02f);
    EXPECT_NEAR(poured, 100, 3) << "a hundredth a frame";

    ASSERT_GE(StepUntil([&] { return worker->V == 0; }), 0);
    EXPECT_LT(Flat(worker->object().position(), plant->object().position()), 2.0f) << "back at the plant";
    EXPECT_LT(plant->Parts.size(), fullAt) << "and harvesting again";
}

TEST_F(HarvestingWorkers, OnlyTheTopHarvestingLevelRaisesItsSpeed) {
    AiControl* worker = Worker({8, 0, 0});
    worker->StartMoveSpeed = 0.5f;
    SceneObject* panel = make("Upgrades");
    auto* upgrades = panel->addComponent<game::UpgradeManager>();
    upgrades->UpgradeHud = panel->addComponent<game::UpgradeHud>();
    auto* group = panel->addComponent<game::UpgradeStat>();
    // The keys written in the loop below are made with this same name.
    group->PrefName = "Harvester";
    upgrades->UpgradeHud->Harvesterupgrade = group;
    gm->upgradeManager = upgrades;
    // The only frame of this test. None runs inside the loop, so a new MaxSpeed there comes from
    // RefreshAll itself.
    step();
    struct Case {
        int level;
        float speed;
    };
    // Levels 4 and 5 sit on either side of the change: the fourth still leaves the start speed of
    // 0.5, and the fifth gives 0.5 + 1 = 1.5.
    for (Case c : {Case{0, 0.5f}, Case{4, 0.5f}, Case{5, 1.5f}}) {
        SCOPED_TRACE(c.level);
        Prefs::setInt(game::UpgradeKey(game::SpawnedLevelNumber(), "Harvester", game::UpgradeKind::Speed),
                      c.level);
        group->RefreshAll();
        EXPECT_FLOAT_EQ(worker->MaxSpeed, c.speed);
    }
}

}  // namespace
