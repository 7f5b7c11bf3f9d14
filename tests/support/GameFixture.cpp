/*
 * Resets the engine and then builds, in code, a scene whose objects refer to each other as the
 * game components expect. SetUp prepares the services and hooks input latching into the frame
 * loop, and TearDown removes the hook before the base class resets the engine again. build is left
 * to the test, which calls it once after SetUp; it stores what it makes both in the fixture's
 * members and in the components' own references. It runs no frame, so the test's first step is the
 * first one the scene goes through.
 */
#include "support/GameFixture.h"

#include <map>

using namespace platform;

namespace testing_support {

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    // A static reference that outlives the test body, so it is cleared by hand before build adds a
    // new manager.
    game::GameManager::instance.reset();
    // Turns the device events fed in since the last frame into this frame's input. The id is kept
    // because TearDown needs it to remove this very hook.
    inputHook_ =
        FrameLoop::instance().addHook(FramePhase::Input, [] { InputState::instance().latchFrame(); });
}

void GameFixture::TearDown() {
    FrameLoop::instance().removeHook(inputHook_);
    EngineFixture::TearDown();
}

void GameFixture::build(float rigYaw) {
    // The box is 1 high and its object sits at -0.5, so the top face is at -0.5 + 0.5 = 0, the
    // height at which tests place their characters.
    SceneObject* floor = make("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {200, 1, 200};

    SceneObject* managers = make("GameManager");
    gm = managers->addComponent<game::GameManager>();
    ui = managers->addComponent<game::UiMan>();
    mode = managers->addComponent<game::ModeManager>();
    gm->uiman = ui;
    gm->modeManager = mode;
    for (const char* name :
         {"MenuHud", "InGameHud", "SubInGameHud", "GameOverHud", "SuccessHud", "FailHud", "BriefCaseHud",
          "HoverboardHud", "ActiveHoverboardHud", "GameplayHud", "PlanetsHud", "LockerHud"}) {
        SceneObject* panel = make(name, managers);
        panels[name] = panel;
    }
    // The names must match the list above exactly: operator[] answers an unlisted name by
    // inserting a null entry, which the loop below would then dereference.
    ui->MenuHud = panels["MenuHud"];
    ui->InGameHud = panels["InGameHud"];
    ui->SubInGameHud = panels["SubInGameHud"];
    ui->GameOverHud = panels["GameOverHud"];
    ui->SuccessHud = panels["SuccessHud"];
    ui->FailHud = panels["FailHud"];
    ui->BriefCaseHud = panels["BriefCaseHud"];
    ui->HoverboardHud = panels["HoverboardHud"];
    ui->ActiveHoverboardHud = panels["ActiveHoverboardHud"];
    ui->GameplayHud = panels["GameplayHud"];
    ui->PlanetsHud = panels["PlanetsHud"];
    ui->LockerHud = panels["LockerHud"];
    // Three of the twelve panels stay active and the other nine start hidden.
    for (auto& [name, panel] : panels)
        if (name != "MenuHud" && name != "InGameHud" && name != "GameplayHud") panel->setActive(false);

    gameplayWorld = make("GameplayWorld");
    mode->GameplayWorld = gameplayWorld;
    mode->PlanetsWorld = make("PlanetsWorld");

    SceneObject* rig = make("CameraRig");
    rig->setEulerAngles({0, rigYaw, 0});
    cam = rig->addComponent<game::Cam>();
    gm->cam = cam;
    pivot = make("Pivot", rig);
    camera = make("MainCamera", pivot)->addComponent<Camera>();
    camera->isMain = true;
    cam->Pivot = pivot;
    // Poses are local to the rig and so turn with rigYaw: DefaultPos is 12 up and 10 back, and at
    // a yaw of 90 those 10 units lie along the world's x axis instead of z.
    const std::pair<const char*, Vec3> anchorPoses[] = {{"DefaultPos", {0, 12, -10}},
                                                        {"ShowcaseView", {0, 16, -14}},
                                                        {"CloseView", {0, 5, -5}},
                                                        {"CloseViewShowcaseview", {0, 7, -7}},
                                                        {"UpgradeView", {3, 4, -4}}};
    for (auto [name, pose] : anchorPoses) {
        SceneObject* a = make(name, rig);
        a->setLocalPosition(pose);
        anchors[name] = a;
    }
    cam->DefaultPos = anchors["DefaultPos"];
    cam->ShowcaseView = anchors["ShowcaseView"];
    cam->CloseView = anchors["CloseView"];
    cam->CloseViewShowcaseview = anchors["CloseViewShowcaseview"];
    cam->UpgradeView = anchors["UpgradeView"];
    // Two different single bits, so the two views have no layer in common.
    cam->NormalViewLayers = 0x1;
    cam->CloseViewLayers = 0x2;
    cam->Offset = {0, 0, 0};

    SceneObject* body = make("Player", gameplayWorld);
    mover = body->addComponent<CharacterMover>();
    player = body->addComponent<game::Player>();
    player->controller = mover;
    player->HandStack = make("HandStack", body)->addComponent<game::Stack>();
    SceneObject* cartObject = make("Cart", body);
    auto* cart = cartObject->addComponent<game::HandCart>();
    cart->TheStack = make("CartStack", cartObject)->addComponent<game::Stack>();
    player->TheHandCart = cart;
    SceneObject* holder = make("ModelHolder", body);
    player->ModelHolder = holder;
    SceneObject* hoverHeight = make("ModelHoverHeight", body);
    hoverHeight->setLocalPosition({0, 0.4f, 0});
    player->ModelHoverHeight = hoverHeight;
    SceneObject* board = make("HoverBoard", body);
    board->setActive(false);
    player->TheHoverBoard = board;

    joystick = make("Joystick")->addComponent<Joystick>();
    gm->joystick = joystick;
}

}  // namespace testing_support
