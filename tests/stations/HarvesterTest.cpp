// The harvester on a character: which plants it takes, how fast it pulls and lands fruit at any
// frame rate, what a full tank stops, and the hose, stream, effect, sound and feedback while it works.

#include "meta/Model.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/CameraShake.h"
#include "progression/SubArea.h"
#include "stations/Harvester.h"
#include "stations/Tank.h"
#include "support/GameFixture.h"
#include "support/Plants.h"

#include <memory>

using namespace platform;
using game::Harvestable;
using game::Harvester;
using testing_support::BuildPlant;

namespace {

// Mounts a harvester on the player's model and watches two lists as frames run: targets, the
// plants in reach in the order they were found, and MovingParts, the fruit in flight. A plant
// ahead enters targets, a pull moves one fruit from its Parts to MovingParts, and a landing hides
// the fruit and adds its juice to the tank. A full tank in turn stops the pulls. Most tests only
// place plants and step frames; two hand fruit to AddHarvestPart themselves to look at landings
// without pulls.
class HarvesterRig : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        PrefStore::instance().reset();
        auto fake = std::make_unique<FakeHaptics>();
        // The raw pointer is taken before ownership moves to Haptics. It lets the tests read the
        // pop count and is good only while that device stays installed.
        haptics = fake.get();
        Haptics::setDevice(std::move(fake));
        build();
        shake = camera->object().addComponent<game::CameraShake>();
        // Starts disabled, so finding it enabled later shows that a pull switched it on.
        shake->setEnabled(false);
        juice = Material::create(Color{0.9f, 0.3f, 0.3f, 1});
        // Gives the plants' default kind a material, which the stream has to wear while
        // harvesting.
        gm->Juices.push_back({game::JuiceColor::WaterMellon, juice, nullptr, nullptr});

        SceneObject* model = make("Model", &player->object());
        SceneObject* tool = make("Harvester", model);
        tool->setLocalPosition({0, 0.8f, 0});
        harvester = tool->addComponent<Harvester>();
        // Limits the harvester's search to the layer of the test plants.
        harvester->TargetLayer = layerBit(testing_support::kPlantLayer);
        SceneObject* hose = make("Hose", tool);
        hose->setLocalPosition({0, 0.3f, 0});
        // The aim test finds the hose through the Model above the tool, so the tool has to be a
        // descendant of this object.
        model->addComponent<game::Model>()->Spline = hose;
        harvester->Muzzle = make("Muzzle", hose);
        harvester->Muzzle->setLocalPosition({0, 0, 0.8f});
        harvester->Particles = make("Suction", tool);
        harvester->Particles->setActive(false);
        SceneObject* stream = make("Stream", tool);
        harvester->FluidParticles = stream->addComponent<ParticleSystem>();
        harvester->FluidParticles->playOnAwake = false;
        // A second particle system below the first, to show that the juice material reaches nested
        // systems too.
        innerStream = make("Drops", stream)->addComponent<ParticleSystem>();
        innerStream->playOnAwake = false;
        harvester->HarvestSound = tool->addComponent<AudioSource>();
        harvester->HarvestSound->setClip(AudioClip::named("Suction"));
        harvester->HarvestSound->loop = true;
        tank = make("Tank", model)->addComponent<game::Tank>();
        harvester->tank = tank;
        step();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        GameFixture::TearDown();
    }

    // A plant straight ahead of the tool, `ahead` units along its ray.
    Harvestable* PlantAhead(float ahead, int fruit = 5, game::JuiceColor kind = game::JuiceColor::WaterMellon,
                            SceneObject* parent = nullptr) {
        return BuildPlant(parent, {0, 0, ahead}, fruit, kind);
    }
    // Counts the hidden fruit among all that the plant started with. Fruit in flight is still
    // active and does not count yet.
    static int Landed(const Harvestable& plant) {
        int landed = 0;
        for (const ObjectRef& fruit : plant.OrigiParts)
            landed += fruit->activeSelf() ? 0 : 1;
        return landed;
    }
    static void Frame(double dt) { FrameLoop::instance().runFrame(dt); }

    FakeHaptics* haptics = nullptr;
    game::CameraShake* shake = nullptr;
    std::shared_ptr<Material> juice;
    Harvester* harvester = nullptr;
    ParticleSystem* innerStream = nullptr;
    game::Tank* tank = nullptr;
};

TEST_F(HarvesterRig, APlantInALockedSubAreaIsNeverTakenThoughTheRayHitsIt) {
    SceneObject* areaObject = make("Area");
    auto* area = areaObject->addComponent<game::SubArea>();
    area->Which = 1;  // past the level's open sub-area (none saved)
    Harvestable* plant = PlantAhead(2.5f, 5, game::JuiceColor::WaterMellon, areaObject);
    step(60);
    EXPECT_TRUE(harvester->targets.empty());
    EXPECT_EQ(plant->Parts.size(), 5u);
    EXPECT_FALSE(harvester->Particles->activeSelf());

    // Only the flag changes; the plant and the harvester stay where they are, so the lock alone
    // kept the plant off the list.
    area->Unlocked = true;
    step(30);
    ASSERT_EQ(harvester->targets.size(), 1u);
    EXPECT_LT(plant->Parts.size(), 5u) << "once it opens, the plant is harvested";
}

TEST_F(HarvesterRig, EveryFruitComesFromThePlantFoundFirstUntilItIsUsedUp) {
    Harvestable* first = PlantAhead(4);
    // These frames let the first plant be listed before the nearer one exists, so list order and
    // distance disagree.
    step(2);
    Harvestable* nearer = PlantAhead(2);  // in front of the first on the ray
    step(2);
    ASSERT_EQ(harvester->targets.size(), 2u);
    EXPECT_EQ(harvester->targets[0].get(), first);
    EXPECT_EQ(harvester->targets[1].get(), nearer) << "listed once, after the first";

    while (!first->IsUsed) {
        // Checked before each step, so the frame that uses up the first plant is not itself held
        // to this rule.
        EXPECT_EQ(nearer->Parts.size(), 5u) << "nothing from the nearer plant before the first is used up";
        step();
    }
    step(2);
    ASSERT_EQ(harvester->targets.size(), 1u) << "the used-up plant is dropped";
    EXPECT_EQ(harvester->targets[0].get(), nearer);
    step(15);
    EXPECT_LT(nearer->Parts.size(), 5u);
}

TEST_F(HarvesterRig, APlantOutOfReachIsDroppedAndTheNextBecomesFirst) {
    Harvestable* first = PlantAhead(4);
    step(2);
    Harvestable* second = PlantAhead(2);
    step(2);
    ASSERT_EQ(harvester->targets.size(), 2u);
    // Moves the first plant from 4 to 5.5 units ahead, beyond reach, while the second stays at 2.
    first->object().setPosition({0, 0, 5.5f});
    step();
    ASSERT_EQ(harvester->targets.size(), 1u);
    EXPECT_EQ(harvester->targets[0].get(), second);
    const size_t secondLeft = second->Parts.size();
    // The first plant may have lost fruit while it was in reach, so its count is compared with
    // this moment and not with its full five.
    const size_t firstLeft = first->Parts.size();
    step(15);
    EXPECT_LT(second->Parts.size(), secondLeft);
    EXPECT_EQ(first->Parts.size(), firstLeft) << "nothing more from the plant out of reach";
}

TEST_F(HarvesterRig, AtMostOneTargetIsDroppedAFrame) {
    PlantAhead(4);
    step(2);
    PlantAhead(2);
    step(2);
    ASSERT_EQ(harvester->targets.size(), 2u);
    // One move takes both plants out of reach together, so the list should go from 2 to 1 to 0
    // over two frames.
    player->object().setPosition({30, 0, 0});
    step();
    EXPECT_EQ(harvester->targets.size(), 1u);
    step();
    EXPECT_TRUE(harvester->targets.empty());
}

TEST_F(HarvesterRig, PullsKeepTheirRateAndOneFruitLandsAFrameAtEveryFrameRate) {
    Clock::instance().setMode(ClockMode::RealTime);  // frames as long as the step given
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
        SCOPED_TRACE(dt);
        // Each frame rate starts with an empty tank, so the amount at the end comes from this
        // round's landings alone.
        tank->Amount = 0;
        Harvestable* plant = PlantAhead(2.5f, 20);
        // Negative means no pull yet: the first pull has no earlier one to measure an interval
        // from.
        double lastPull = -1;
        size_t parts = plant->Parts.size();
        int landed = 0;
        int pulls = 0;
        for (double t = 0; t < 3; t += dt) {
            Frame(dt);
            const double now = Time::timeExact();
            if (plant->Parts.size() < parts) {
                EXPECT_EQ(parts - plant->Parts.size(), 1u) << "one pull a frame at most";
                if (lastPull >= 0) {
                    EXPECT_GE(now - lastPull, harvester->HarvestRate - 1e-4);
                    // A pull can happen only on a frame. One that falls due just after a frame
                    // waits for the next, so at 30 frames a second the gap may exceed the rate by
                    // up to 0.033 s.
                    EXPECT_LE(now - lastPull, harvester->HarvestRate + dt + 1e-4) << "and never a frame late";
                }
                lastPull = now;
                parts = plant->Parts.size();
                ++pulls;
            }
            const int nowLanded = Landed(*plant);
            EXPECT_LE(nowLanded - landed, 1) << "one landing a frame";
            landed = nowLanded;
        }
        EXPECT_GE(pulls, 12);
        // The loop stops at three seconds with the latest pulls possibly still in flight, so up to
        // three may be missing from the landings.
        EXPECT_GE(landed, pulls - 3) << "pulled fruit lands within half a second";
        // Each landed fruit adds 0.03, so 12 landings make 0.36.
        EXPECT_NEAR(tank->Amount, 0.03f * static_cast<float>(landed), 1e-4);
        // The next round puts its plant on the same spot, so the old one has to go and the target
        // list has to be emptied first.
        world().destroy(&plant->object());
        step();
        harvester->targets.clear();
    }
}

TEST_F(HarvesterRig, FruitArrivingTogetherLandsOneAFrameAndTheNextWaits) {
    // Stands 20 units to the side, away from the ray ahead, so only the fruit added by hand is in
    // flight.
    Harvestable* plant = BuildPlant(nullptr, {20, 0, 0}, 2);
    step();
    SceneObject* a = plant->Parts[0].get();
    SceneObject* b = plant->Parts[1].get();
    a->setPosition(harvester->Muzzle->position());
    // The first fruit sits exactly at the muzzle and this one 0.3 units in front of it, so the
    // first is ready to land at once.
    const Vec3 waiting = harvester->Muzzle->position() + Vec3(0, 0, 0.3f);
    b->setPosition(waiting);
    harvester->AddHarvestPart(a);
    harvester->AddHarvestPart(b);
    step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Exact equality: in the frame of the landing, the second fruit does not move at all.
    EXPECT_EQ(b->position(), waiting) << "the fruit behind a landing one waits a frame";
    ASSERT_EQ(harvester->MovingParts.size(), 1u);
    step();
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(harvester->MovingParts.empty());
    EXPECT_NEAR(tank->Amount, 0.06f, 1e-5);
}

TEST_F(HarvesterRig, FruitThatNeverReachesTheMuzzleLandsAfterHalfASecond) {
    Harvestable* plant = BuildPlant(nullptr, {40, 0, 0}, 1);
    step();
    SceneObject* fruit = plant->Parts[0].get();
    harvester->AddHarvestPart(fruit);
    // 29 frames are 0.48 s, just short of the limit, and the two more below make 0.52 s, just past
    // it.
    step(29);
    EXPECT_TRUE(fruit->activeSelf()) << "still flying from 40 units away";
    step(2);
    EXPECT_FALSE(fruit->activeSelf());
    EXPECT_NEAR(tank->Amount, 0.03f, 1e-5);
}

TEST_F(HarvesterRig, APlantWithoutAKindGivesFruitThatLandsAndAddsNothing) {
    Harvestable* plant = PlantAhead(2.5f, 3, game::JuiceColor::None);
    step(120);
    EXPECT_TRUE(plant->IsUsed);
    // Landing hides fruit of this kind as well; only the tank is left unchanged.
    EXPECT_EQ(Landed(*plant), 3);
    EXPECT_EQ(tank->Amount, 0);
}

TEST_F(HarvesterRig, AFullTankStopsTheEffectsAndThePullsButFruitInFlightStillLands) {
    Harvestable* plant = PlantAhead(2.5f);
    // Three frames are enough for the first pull but too few for its fruit to land.
    step(3);
    ASSERT_EQ(harvester->MovingParts.size(), 1u) << "the first pull is in flight";
    EXPECT_TRUE(harvester->Particles->activeSelf());
    EXPECT_TRUE(harvester->FluidParticles->isEmitting());
    EXPECT_TRUE(harvester->HarvestSound->isPlaying());

    tank->Amount = tank->Capacity;
    step();
    EXPECT_FALSE(harvester->Particles->activeSelf());
    EXPECT_FALSE(harvester->FluidParticles->isEmitting());
    EXPECT_FALSE(harvester->HarvestSound->isPlaying());
    step(60);
    // Five fruit less the one pulled before the tank was full.
    EXPECT_EQ(plant->Parts.size(), 4u) << "nothing more is pulled";
    EXPECT_TRUE(harvester->MovingParts.empty());
    EXPECT_EQ(Landed(*plant), 1) << "the fruit in flight landed";
    // The late landing would add 0.03, but the amount stays at the capacity.
    EXPECT_EQ(tank->Amount, tank->Capacity) << "and the tank kept its capacity";

    tank->Amount = 0;
    step(15);
    EXPECT_LT(plant->Parts.size(), 4u) << "emptied, the tank takes juice again";
}

TEST_F(HarvesterRig, WhileHarvestingTheHoseAndStreamAimAtThePlantInItsJuice) {
    // Set off the axis, so a hose that merely kept pointing straight ahead would fail the check.
    Harvestable* plant = BuildPlant(nullptr, {0.5f, 0, 3});  // ahead, a little to the right
    step(3);
    ASSERT_EQ(harvester->targets.size(), 1u);
    const Vec3 aim = plant->AimPoint->position();
    const SceneObject& hose = *harvester->getComponentInParent<game::Model>()->Spline;
    // Both vectors have length one, so the distance between them is zero only when they point the
    // same way.
    EXPECT_NEAR(math::Distance(hose.forward(), math::Normalized(aim - hose.position())), 0, 1e-4);
    const SceneObject& stream = harvester->FluidParticles->object();
    EXPECT_NEAR(math::Distance(stream.position(), aim), 0, 1e-5);
    // The stream starts at the plant and faces back to the tool, so the juice runs toward the
    // harvester.
    EXPECT_NEAR(math::Distance(stream.forward(), math::Normalized(harvester->object().position() - aim)), 0,
                1e-4);
    EXPECT_EQ(harvester->theMat, juice);
    for (const ParticleSystem* renderer : {harvester->FluidParticles.get(), innerStream}) {
        EXPECT_EQ(renderer->material, juice);
        EXPECT_EQ(renderer->trailMaterial, juice);
    }
}

TEST_F(HarvesterRig, EachPullOfTheUsersCharacterPopsAndShakesTheCamera) {
    PlantAhead(2.5f, 3);
    step(3);
    EXPECT_EQ(haptics->pops, 1);
    EXPECT_TRUE(shake->enabled());
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.01f);
    // A second is enough for the other two fruit, and the total of three shows that an empty plant
    // gives no further pops.
    step(60);
    EXPECT_EQ(haptics->pops, 3) << "one a pull, none once the plant is used up";
}

TEST_F(HarvesterRig, AWorkersPullsNeitherPopNorShake) {
    // Set before the plant is placed, so every pull is made as a worker.
    player->type = game::Type::Npc;
    Harvestable* plant = PlantAhead(2.5f, 3);
    step(60);
    // Shows that the pulls did take place; without it, zero pops could simply mean that nothing
    // was harvested.
    EXPECT_TRUE(plant->IsUsed);
    EXPECT_EQ(haptics->pops, 0);
    EXPECT_FALSE(shake->enabled());
}

}  // namespace
