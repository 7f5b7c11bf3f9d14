/*
 * Runs the player through simulated frames with scripted axes or joystick, then reads back
 * position, facing, animator values, board state and stack capacities. The fixture builds the
 * world and the player, so each test calls start() or build() before it touches either, and then
 * alternates between setting input and stepping frames. A step is one sixtieth of a second, so the
 * expected distances follow from a walking speed of 5 units a second. State set on the player,
 * such as a pause or the board's remaining time, takes effect in the steps that follow.
 */
#include "meta/HoverBoard.h"
#include "platform/anim/Animator.h"
#include "support/GameFixture.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStat.h"

using namespace platform;

namespace {

class PlayerMotion : public testing_support::GameFixture {
protected:
    void start(float rigYaw = 0) {
        build(rigYaw);
        step(10);  // settle on the floor
        press();
    }
    // The axes keep their values after this returns, so a later plain step() goes on moving the
    // player until another hold() changes them.
    void hold(float h, float v, int frames) {
        input().analogAxisChanged(AnalogAxis::Horizontal, h);
        input().analogAxisChanged(AnalogAxis::Vertical, v);
        step(frames);
    }
};

TEST_F(PlayerMotion, AnAxisHeldForTwoSecondsWalksTenUnitsAlongTheRigsRight) {
    start(90);  // the rig faces +x, so its right axis is -z
    const Vec3 from = player->object().position();
    hold(1, 0, 120);
    // 120 frames are 2 s, and 2 s at 5 units a second give the 10 units expected along -z.
    const Vec3 moved = player->object().position() - from;
    EXPECT_NEAR(moved.z, -10, 0.3);
    EXPECT_NEAR(moved.x, 0, 0.05);
    EXPECT_NEAR(player->object().forward().z, -1, 1e-3) << "it faces where it goes";
}

TEST_F(PlayerMotion, ASmallJoystickDeflectionStillMovesAtFullSpeed) {
    start();
    const Vec3 from = player->object().position();
    input().setScriptedJoystick(Vec2(0.3f, 0));
    step(60);
    EXPECT_NEAR(player->object().position().x - from.x, 5, 0.2);
}

TEST_F(PlayerMotion, PausedMovementTurnsButDoesNotMove) {
    start();
    // Half a second is 30 frames. The 20 held below fall inside the pause, and the 20 after them
    // run past its end, leaving about 10 frames, or 0.8 units, of real movement for the last
    // check.
    player->PauseMovement(0.5f);
    EXPECT_FALSE(mover->enabled());
    const Vec3 from = player->object().position();
    hold(0, -1, 20);
    EXPECT_NEAR(math::Distance(player->object().position(), from), 0, 1e-4);
    EXPECT_NEAR(player->object().forward().z, -1, 1e-3);
    step(20);
    EXPECT_TRUE(mover->enabled()) << "the first movement step after the pause switches the mover on";
    EXPECT_LT(player->object().position().z, from.z - 0.5f);
}

TEST_F(PlayerMotion, ZeroInputNeitherTurnsNorRuns) {
    start();
    auto* anim = player->object().addComponent<Animator>();
    player->Anim = anim;
    // A yaw of 45 matches no axis direction, so a turn toward a zero input vector would show as a
    // changed angle.
    player->object().setEulerAngles({0, 45, 0});
    hold(0, 0, 2);
    EXPECT_NEAR(player->object().eulerAngles().y, 45, 1e-3);
    EXPECT_EQ(anim->getFloat("V"), 0);
    hold(1, 0, 1);
    EXPECT_EQ(anim->getFloat("V"), 1);
}

TEST_F(PlayerMotion, AFallBelowTheWorldReturnsToTheOriginInTheSameTick) {
    start();
    player->object().setPosition({30, -5.5f, 30});
    step();
    EXPECT_EQ(player->object().position(), Vec3(0, 0, 0));
}

TEST_F(PlayerMotion, TheHoverboardEndsInTheTickItRunsOutAndHidesTheNext) {
    start();
    player->ActivateHoverBoard();
    EXPECT_TRUE(panels["ActiveHoverboardHud"]->activeSelf());
    auto* anim = player->object().addComponent<Animator>();
    player->Anim = anim;
    hold(1, 0, 1);
    EXPECT_EQ(anim->getFloat("V"), 0) << "on the board the run animation rests";
    EXPECT_TRUE(player->TheHoverBoard->activeSelf());
    EXPECT_NEAR(player->ModelHolder->localPosition().y, 0.4f, 1e-5);
    EXPECT_NEAR(player->ModelHolder->localEulerAngles().x, 5, 1e-3);

    // One and a half frames: the first tick leaves half a frame, the second uses it up. Hiding the
    // board takes one more tick, which is why three single steps follow.
    player->Hoverboardtime = 1.5f / 60.0f;  // runs out within two ticks
    step();
    EXPECT_TRUE(player->UseHoverBoard);
    step();
    EXPECT_FALSE(player->UseHoverBoard);
    EXPECT_TRUE(player->TheHoverBoard->activeSelf()) << "still shown in the tick it ended";
    step();
    EXPECT_FALSE(player->TheHoverBoard->activeSelf());
    EXPECT_EQ(player->ModelHolder->localPosition(), Vec3(0));
}

TEST_F(PlayerMotion, TheBoardsWheelsFollowTheSquaredInputWhileItRuns) {
    start();
    auto* board = player->TheHoverBoard->addComponent<game::HoverBoard>();
    player->ActivateHoverBoard();
    // A deflection of 0.3 arrives as length 1, so the wheels get 1 * 1 = 1 and not 0.09.
    input().setScriptedJoystick(Vec2(0.3f, 0));  // routed as a unit vector
    step(2);
    EXPECT_FLOAT_EQ(board->Speed, 1.0f);
    input().setScriptedJoystick(Vec2(0));
    step();
    EXPECT_FLOAT_EQ(board->Speed, 0.0f);

    // Another board object takes over at once.
    SceneObject* second = make("SecondBoard", &player->object());
    auto* other = second->addComponent<game::HoverBoard>();
    player->TheHoverBoard = second;
    // Axis input is not cut to unit length: 1 * 1 + 1 * 1 = 2. The first board was last given 0
    // and must stay there once the reference points elsewhere.
    hold(1, 1, 1);
    EXPECT_FLOAT_EQ(other->Speed, 2.0f);
    EXPECT_FLOAT_EQ(board->Speed, 0.0f);
}

TEST_F(PlayerMotion, TheBoardIsHalfAgainAsFast) {
    start();
    player->ActivateHoverBoard();
    const Vec3 from = player->object().position();
    hold(0, 1, 60);
    EXPECT_NEAR(player->object().position().z - from.z, 7.5, 0.3);
}

TEST_F(PlayerMotion, StackCapacitiesFollowTheUpgradeLevels) {
    start();
    EXPECT_EQ(player->HandStack->MaxSize, 3) << "no upgrades: both stacks hold 3";
    EXPECT_EQ(player->TheHandCart->TheStack->MaxSize, 3);

    SceneObject* o = make("Upgrades");
    auto* stat = o->addComponent<game::UpgradeStat>();
    auto* hud = o->addComponent<game::UpgradeHud>();
    auto* upgrades = o->addComponent<game::UpgradeManager>();
    stat->Capacity = 2;
    stat->HandCartCapacity = 5;
    stat->Speed = 4;  // not the player's
    hud->Playerupgrade = stat;
    hud->Cashierupgrade = make("Cashier")->addComponent<game::UpgradeStat>();
    // Differs from the player's 2, so reading the wrong stat would give 3 + 1 = 4 in the hands
    // where 3 + 2 = 5 is expected.
    hud->Cashierupgrade->Capacity = 1;
    upgrades->UpgradeHud = hud;
    gm->upgradeManager = upgrades;
    player->Refreshtats();
    EXPECT_EQ(player->HandStack->MaxSize, 5);
    EXPECT_EQ(player->TheHandCart->TheStack->MaxSize, 8);
}

TEST_F(PlayerMotion, AWorkersCharacterMovesInItsOwnFrameAndStaysOutOfTheRegistry) {
    // The rig is turned to +x so that its forward differs from the worker's -z; a worker steered
    // by the rig would end up off to the side.
    build(90);
    SceneObject* body = make("Worker", gameplayWorld);
    body->setPosition({10, 0, 0});
    body->setEulerAngles({0, 180, 0});
    body->addComponent<CharacterMover>();
    auto* worker = body->addComponent<game::Player>();
    worker->type = game::Type::Npc;
    worker->controller = body->getComponent<CharacterMover>();
    step(10);
    EXPECT_EQ(gm->ThePlayer.get(), player);
    // Set once and kept for the whole second, which carries the worker 5 units from z = 0 to z =
    // -5.
    worker->SetInput(0, 1);
    step(60);
    EXPECT_NEAR(body->position().z, -5, 0.3) << "forward in its own frame: it faces -z";
    EXPECT_NEAR(body->eulerAngles().y, 180, 1e-3) << "it never turns itself";
}

}  // namespace
