// What the user's character does by touching things: standing on another tank pours its back tank
// into it, a hundredth a frame, and touching an action area works it.

#include "core/ActionArea.h"
#include "platform/physics/BoxCollider.h"
#include "player/TheItem.h"
#include "stations/Fluid.h"
#include "stations/Tank.h"
#include "support/GameFixture.h"

using namespace platform;
using game::JuiceColor;
using game::Tank;

namespace {

class Touching : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        layer = world().createObjectIn(&world().templates(), "Layer");
        layer->addComponent<game::Fluid>();
        player->FullObj = make("FullObj", &player->object());
    }
    Tank* MakeTank(SceneObject* parent, const std::string& name) {
        SceneObject* body = make(name, parent);
        auto* tank = body->addComponent<Tank>();
        tank->FluidPref = layer;
        tank->SpawnPoint = body;
        return tank;
    }
    // A pad on the floor under `at`, belonging to `owner`.
    static void Pad(SceneObject* owner, Vec3 at) {
        SceneObject* pad = make("Pad", owner);
        pad->setPosition(at + Vec3(0, 0.05f, 0));
        pad->addComponent<BoxCollider>()->size = {2, 0.1f, 2};
    }

    SceneObject* layer = nullptr;
};

TEST_F(Touching, StandingOnAnotherTankPoursTheBackTankAHundredthAFrame) {
    // A cup carried in the hands has a drink of its own; it is not what gets poured.
    SceneObject* cup = make("Cup", &player->HandStack->object());
    cup->addComponent<game::TheItem>();
    Tank* drink = MakeTank(cup, "Drink");
    drink->AddTankAmount(0.5f, JuiceColor::WaterMellon);
    const float drunk = drink->Amount;
    Tank* back = MakeTank(&player->object(), "BackTank");
    back->AddTankAmount(1, JuiceColor::WaterMellon);
    step();
    back->Refresh();
    ASSERT_TRUE(player->FullObj->activeSelf());
    Tank* level = MakeTank(gameplayWorld, "LevelTank");
    level->Capacity = 5;
    Pad(&level->object(), player->object().position());
    step(3);  // onto the pad
    const float before = back->Amount;
    step(30);
    EXPECT_NEAR(before - back->Amount, 0.30f, 0.005f) << "a hundredth each frame, however many contacts";
    EXPECT_NEAR(level->Amount, 1 - back->Amount, 1e-4f);
    EXPECT_FALSE(player->FullObj->activeSelf()) << "no longer full: the harvester may fill it again";
    EXPECT_FALSE(back->IsFull());
    EXPECT_EQ(drink->Amount, drunk);
    step(120);
    EXPECT_NEAR(back->Amount, 0.0f, 1e-5f) << "poured out";
    EXPECT_NEAR(level->Amount, 1.0f, 0.011f);
}

TEST_F(Touching, AWorkersCharacterPoursNothingByTouch) {
    player->type = game::Type::Npc;
    Tank* back = MakeTank(&player->object(), "BackTank");
    back->AddTankAmount(0.5f, JuiceColor::WaterMellon);
    Tank* level = MakeTank(gameplayWorld, "LevelTank");
    Pad(&level->object(), player->object().position());
    step(30);
    EXPECT_EQ(level->Amount, 0.0f);
}

TEST_F(Touching, TouchingAnActionAreaWorksItOnceAFrame) {
    SceneObject* crank = make("Crank", gameplayWorld);
    auto* area = crank->addComponent<game::ActionArea>();
    Pad(crank, player->object().position());
    step(5);
    EXPECT_TRUE(area->IsAction());
    const float left = area->ActionTime;
    step(6);
    EXPECT_NEAR(left - area->ActionTime, 0.1f, 1e-4f) << "its cycle turns by the frame time";
    crank->getComponentInChildren<BoxCollider>()->setEnabled(false);
    // The player lets the area go a tenth of a second after its last touch, and the area stops
    // turning a tenth after its last turn.
    step(10);
    EXPECT_TRUE(area->IsAction());
    step(5);
    EXPECT_FALSE(area->IsAction()) << "a fifth of a second after the touch ends";
}

}  // namespace
