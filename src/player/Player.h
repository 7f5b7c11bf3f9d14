#pragma once

// The character the user steers (and the harvesting worker's character, type Npc): turns input into
// a direction in the camera rig's frame, moves through the character mover, faces its way, drives the
// run animation, runs the timed hoverboard and returns to the origin after a fall out of the world.

#include "platform/reflect/Enum.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace platform {
class Animator;
class AudioSource;
class CharacterMover;
}  // namespace platform

namespace game {

class ActionArea;
class HandCart;
class HandsArea;
class HoverBoard;
class Stack;
class Tank;

enum class Type { Player, Npc };
ORBIT_ENUM(Type, Player, Npc)

class Player : public platform::Component {
    ORBIT_COMPONENT(Player, platform::Component)
public:
    static void declare(platform::TypeBuilder<Player>& t);

    void SetInput(float _X, float _V);
    void PauseMovement(float TheT);
    void ActivateHoverBoard();
    void Refreshtats();
    // Both stacks take their capacity from the upgrade levels: level + 3 items.
    void ApplyStackCapacities(int capacityLevel, int handCartCapacityLevel);

    // --- work at stations
    // Takes up `Which`; it stays the active area only while this is called again within 0.1 s.
    void AddActiveArea(ActionArea* Which);
    void RemoveActiveArea();
    // What the ground under the feet does with `TheStack`: a slot grid gives, a receiver takes.
    void CollectCheck(Stack* TheStack);
    // One frame of work in the mode of the moment: action area, hands-only area or the cart.
    void ShopMan();
    // Whether a contact with a spending point, now, should ask it for a payment: only after half a
    // second of contact without a break of 0.1 s.
    bool SpendingContact();

    void onStart() override;
    void tick() override;
    // The user's character pours its back tank into another tank it touches, and works an action
    // area it touches; each at most once a frame, however many of their colliders it touches.
    void onControllerHit(const platform::ControllerHit& hit) override;

    platform::Ref<platform::CharacterMover> controller;
    platform::Ref<platform::Animator> Anim;
    float MoveSpeed = 5;  // units per second
    Type type = Type::Player;
    float X = 0;
    float V = 0;
    platform::Ref<HandsArea> _HandsArea;
    platform::Ref<Stack> HandStack;
    float CollectTimestamp = 0;
    float ReleaseTimestamp = 0;
    platform::ObjectRef FullObj;
    platform::ObjectRef ArrowDir;
    platform::Ref<HandCart> TheHandCart;
    platform::Ref<ActionArea> TheActionArea;
    float ActionAreaTimestamp = 0;
    platform::Ref<platform::AudioSource> CashCollectSound;
    platform::Ref<platform::AudioSource> CashSpendSound;
    float pausemovementtimestamp = 0;
    bool UseHoverBoard = false;
    platform::ObjectRef TheHoverBoard;
    platform::ObjectRef ModelHoverHeight;  // its local position is the model's raised pose on the board
    platform::ObjectRef ModelHolder;       // parent of the visible model
    float Hoverboardtime = 0;              // seconds left
    float spendtime = 0;
    float spendtimestamp = 0;

private:
    void Hoverboard();
    bool StandsStill() const { return X == 0 && V == 0; }
    // The cart waits where it stood while the hands work, and snaps back under the player after.
    void ParkCart();
    void TakeCartBack();
    void ShowHandStack(bool shown);
    // Both hands grip `targets` (an object carrying IkTargets); none lets them hang free.
    void Grip(platform::SceneObject* targets);
    platform::SceneObject* RigRoot() const;
    Tank* BackTank();

    // The board component of TheHoverBoard, looked up again only when TheHoverBoard changes.
    platform::Ref<HoverBoard> board_;
    platform::ObjectRef boardSource_;
    platform::Ref<Tank> backTank_;
    uint64_t pourFrame_ = 0;
    uint64_t areaFrame_ = 0;
    uint64_t spendFrame_ = 0;
};

}  // namespace game
