/*
 * Drives a character from a stored input vector: each tick turns it, sets the run animation, moves
 * its controller, updates the hoverboard and, for the user's character, does station work. Input
 * stays in force until SetInput replaces it. The type decides whether a character registers as the
 * game's player and whether its movement is read in the camera rig's frame or in its own.
 */
#include "player/Player.h"

#include "platform/reflect/TypeBuilder.h"

#include "core/ActionArea.h"
#include "core/GameManager.h"
#include "core/UiMan.h"
#include "meta/HoverBoard.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/input/InputScript.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ControllerHit.h"
#include "platform/time/Clock.h"
#include "player/Cam.h"
#include "player/HandCart.h"
#include "player/PlayerMarkers.h"
#include "player/Stack.h"
#include "player/TheItem.h"
#include "stations/Tank.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeStat.h"

namespace game {

ORBIT_REGISTER(Player)

void Player::declare(platform::TypeBuilder<Player>& t) {
    t.field("controller", &Player::controller);
    t.field("Anim", &Player::Anim);
    t.field("MoveSpeed", &Player::MoveSpeed);
    t.field("type", &Player::type);
    t.field("X", &Player::X);
    t.field("V", &Player::V);
    t.field("_HandsArea", &Player::_HandsArea);
    t.field("HandStack", &Player::HandStack);
    t.field("CollectTimestamp", &Player::CollectTimestamp);
    t.field("ReleaseTimestamp", &Player::ReleaseTimestamp);
    t.field("FullObj", &Player::FullObj);
    t.field("ArrowDir", &Player::ArrowDir);
    t.field("TheHandCart", &Player::TheHandCart);
    t.field("TheActionArea", &Player::TheActionArea);
    t.field("ActionAreaTimestamp", &Player::ActionAreaTimestamp);
    t.field("CashCollectSound", &Player::CashCollectSound);
    t.field("CashSpendSound", &Player::CashSpendSound);
    t.field("pausemovementtimestamp", &Player::pausemovementtimestamp);
    t.field("UseHoverBoard", &Player::UseHoverBoard);
    t.field("TheHoverBoard", &Player::TheHoverBoard);
    t.field("ModelHoverHeight", &Player::ModelHoverHeight);
    t.field("ModelHolder", &Player::ModelHolder);
    t.field("Hoverboardtime", &Player::Hoverboardtime);
    t.field("spendtime", &Player::spendtime);
    t.field("spendtimestamp", &Player::spendtimestamp);
    t.op("ActivateHoverBoard", &Player::ActivateHoverBoard);
    t.op("Refreshtats", &Player::Refreshtats);
    t.op("PauseMovement", &Player::PauseMovement);
    t.op("AddActiveArea", &Player::AddActiveArea);
    t.op("RemoveActiveArea", &Player::RemoveActiveArea);
}

void Player::SetInput(float _X, float _V) {
    X = _X;
    V = _V;
}

void Player::PauseMovement(float TheT) {
    // A later call replaces the end time, even with an earlier one. The first tick at or after it
    // switches the controller back on.
    pausemovementtimestamp = platform::Time::time() + TheT;
    if (controller) controller->setEnabled(false);
}

void Player::ActivateHoverBoard() {
    // Sets the time rather than adding to it: activating with 30 s left gives 120 s, not 150.
    Hoverboardtime = 120;
    UseHoverBoard = true;
    if (GameManager* gm = GameManager::instance.get())
        if (gm->uiman) gm->uiman->OpenActiveHoverBoardHud();
}

void Player::ApplyStackCapacities(int capacityLevel, int handCartCapacityLevel) {
    // Level 0 already allows 3, and level 2 allows 5; the cart's stack below follows the same
    // rule.
    if (Stack* hands = HandStack.get()) hands->MaxSize = capacityLevel + 3;
    if (HandCart* cart = TheHandCart.get())
        if (Stack* cartStack = cart->TheStack.get()) cartStack->MaxSize = handCartCapacityLevel + 3;
}

void Player::Refreshtats() {
    // The player's upgrade group sits on the upgrade manager's panel; without one both levels read 0.
    const UpgradeStat* stat = LiveUpgradeGroup(&UpgradeHud::Playerupgrade);
    ApplyStackCapacities(stat ? stat->Capacity : 0, stat ? stat->HandCartCapacity : 0);
}

void Player::onStart() {
    platform::Haptics::initialize();
    // Without this check, any other character starting later would take over as the game's player
    // and the camera's target.
    if (type == Type::Player) {
        platform::ScriptPlayer::steer(object());  // what a script's goto walks
        if (GameManager* gm = GameManager::instance.get()) {
            gm->ThePlayer = this;
            if (gm->cam) gm->cam->Target = &object();
        }
    }
    Refreshtats();
}

// Null when there is no game manager or camera rig; tick then uses the identity rotation, so input
// is read along the world axes.
platform::SceneObject* Player::RigRoot() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->cam ? &gm->cam->object() : nullptr;
}

void Player::tick() {
    const float now = platform::Time::time();
    platform::SceneObject& self = object();

    // 1. Facing and the run animation.
    const float s = X * X + V * V;
    // With no input the last facing is kept.
    if (s > 0 && type == Type::Player) {
        platform::SceneObject* rig = RigRoot();
        platform::Vec3 d = (rig ? rig->rotation() : platform::math::kIdentity) * platform::Vec3(X, 0, V);
        // The limit applies to the squared length, so directions shorter than 0.00001 are ignored
        // as too small to give a facing.
        if (platform::math::SqrLength(d) >= 1e-10f) self.setForward(d);
    }
    // A plain on/off value that does not follow the input's strength. It stays 0 on the
    // hoverboard, whatever the input.
    if (Anim) Anim->setFloat("V", UseHoverBoard ? 0.0f : (s > 0 ? 1.0f : 0.0f));

    // 2. Movement, in the rig's frame for the player and in its own for a worker's character.
    if (!(pausemovementtimestamp > now) && controller) {
        // Runs on every tick outside a pause, so switching the controller off elsewhere lasts only
        // until the next tick; PauseMovement is the way to hold it.
        controller->setEnabled(true);
        platform::SceneObject* frame = type == Type::Player ? RigRoot() : &self;
        platform::Vec3 d = (frame ? frame->rotation() : platform::math::kIdentity) * platform::Vec3(X, 0, V);
        // The input is not normalised, so half a push moves at half speed. With MoveSpeed 4, a
        // full push gives 4 on foot and 6 on the board.
        controller->simpleMove(d * MoveSpeed * (UseHoverBoard ? 1.5f : 1.0f));
    }

    // 3. The hoverboard bonus.
    Hoverboard();

    // 4. Work at stations, for the user's character only.
    if (type == Type::Player) ShopMan();

    // 5. Out of the world: back to the origin.
    if (self.position().y < -5) self.setPosition({0, 0, 0});
}

// Searches on the first call and keeps the result. While no tank qualifies, it returns null and
// searches again on the next call.
Tank* Player::BackTank() {
    if (backTank_) return backTank_.get();
    // The character's own tank, not the drink of a cup it carries.
    for (Tank* tank : object().getComponentsInChildren<Tank>(true))
        if (!tank->getComponentInParent<TheItem>()) {
            backTank_ = tank;
            break;
        }
    return backTank_.get();
}

void Player::Hoverboard() {
    if (UseHoverBoard) {
        Hoverboardtime -= platform::Time::deltaTime();
        // The rest of this tick still shows the board.
        if (Hoverboardtime < 0) UseHoverBoard = false;
        if (TheHoverBoard) TheHoverBoard->setActive(true);
        // Squared input length, not the length itself: half a push gives 0.25, so the model leans
        // 1.25 degrees, against 5 at full push. The board's speed gets the same value.
        const float a = X * X + V * V;
        if (ModelHolder) {
            if (ModelHoverHeight) ModelHolder->setLocalPosition(ModelHoverHeight->localPosition());
            ModelHolder->setLocalEulerAngles({a * 5.0f, 0, 0});
        }
        // Looks the component up only when the board object changes, not on every tick of the
        // ride; a board without the component is remembered as null.
        if (boardSource_.get() != TheHoverBoard.get()) {
            boardSource_ = TheHoverBoard;
            board_ = TheHoverBoard ? TheHoverBoard->getComponent<HoverBoard>() : nullptr;
        }
        if (HoverBoard* board = board_.get()) board->SetSpeed(a);
        // Leaving here keeps the reset below from hiding the board and lowering the model during a
        // ride.
        return;
    }
    // Reached on every tick without the board, so the tick after the time runs out hides it and
    // puts the model back to its rest pose.
    if (TheHoverBoard) TheHoverBoard->setActive(false);
    if (ModelHolder) ModelHolder->setLocalPose({0, 0, 0}, platform::math::kIdentity);
}

}  // namespace game
