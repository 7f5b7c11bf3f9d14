// The player's work at stations: what the ground under its feet does with the carried stack, what
// the colliders it touches do, and the switch between pushing the cart and carrying in the hands.

#include "player/Player.h"

#include "core/ActionArea.h"
#include "core/Timer.h"
#include "customers/Counter.h"
#include "customers/Door.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Clock.h"
#include "player/HandCart.h"
#include "player/IKControl.h"
#include "player/PlayerMarkers.h"
#include "player/Stack.h"
#include "progression/Level.h"
#include "progression/Portal_Door.h"
#include "progression/SpendMoney.h"
#include "stations/CashStack.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/StackRemover.h"
#include "stations/Tank.h"
#include "stations/TheCash.h"

namespace game {

void Player::AddActiveArea(ActionArea* Which) {
    ActionAreaTimestamp = platform::Time::time() + 0.1f;
    if (!Which || TheActionArea.get() == Which) return;
    if (ActionArea* old = TheActionArea.get()) old->Deactivate();
    TheActionArea = Which;
    Which->Activate();
}

void Player::RemoveActiveArea() {
    if (ActionArea* area = TheActionArea.get()) area->Deactivate();
    TheActionArea.reset();
}

void Player::ShopMan() {
    if (ActionArea* area = TheActionArea.get()) {
        ParkCart();
        ShowHandStack(false);
        Grip(&area->object());
        area->ManualUpdate();
        if (ActionAreaTimestamp < platform::Time::time()) RemoveActiveArea();
        return;
    }
    if (_HandsArea) {
        ParkCart();
        // Cash and items come to the hands whether the player walks or stands.
        CollectCheck(HandStack.get());
        ShowHandStack(true);
        Stack* hands = HandStack.get();
        Grip(hands && !hands->Stacks.empty() ? &hands->object() : nullptr);
        return;
    }
    TakeCartBack();
    HandCart* cart = TheHandCart.get();
    if (StandsStill() && cart) CollectCheck(cart->TheStack.get());
    ShowHandStack(false);
    Grip(cart ? &cart->object() : nullptr);
}

void Player::ParkCart() {
    HandCart* cart = TheHandCart.get();
    if (!cart || cart->object().parent() != &object()) return;
    Level* level = getComponentInParent<Level>();
    cart->object().setParent(level ? &level->object() : nullptr);
}

void Player::TakeCartBack() {
    HandCart* cart = TheHandCart.get();
    if (!cart || cart->object().parent() == &object()) return;
    cart->object().setParent(&object());
    cart->object().setLocalPosition({0, 0, 0});
    cart->object().setLocalEulerAngles({0, 0, 0});
}

void Player::ShowHandStack(bool shown) {
    Stack* hands = HandStack.get();
    if (!hands) return;
    hands->object().setActive(shown);
    if (hands->StacksParent) hands->StacksParent->setActive(shown);
}

void Player::Grip(platform::SceneObject* targets) {
    IKControl* ik = Anim ? Anim->object().getComponent<IKControl>() : nullptr;
    if (!ik) return;
    IkTargets* grip = targets ? targets->getComponent<IkTargets>() : nullptr;
    ik->RH = grip ? grip->RH : platform::ObjectRef();
    ik->LH = grip ? grip->LH : platform::ObjectRef();
}

namespace {

// Whether the slot grid may hand `owner` to `stack`: an item, or anything else that is not cash,
// only while the stack has room; cash always; nothing that is still in the air.
bool Qualifies(platform::SceneObject& owner, Stack& stack, platform::AudioSource* cashSound) {
    if (TheItem* item = owner.getComponent<TheItem>(); item && !stack.IsFull()) return !item->IsMoving;
    if (TheCash* cash = owner.getComponent<TheCash>()) {
        if (cash->Moving) return false;
        if (cashSound && !cashSound->isPlaying()) cashSound->play();
        return true;
    }
    // Customers stand in slots too; nobody carries them off.
    if (owner.getComponentInParent<TheNpc>()) return false;
    return !stack.IsFull();
}

}  // namespace

void Player::CollectCheck(Stack* TheStack) {
    if (!TheStack) return;
    platform::RaycastHit hit;
    if (!platform::physics().raycast(object().position(), {0, -1, 0}, 1, hit, platform::kAllLayers,
                                     controller.get()))
        return;
    platform::SceneObject& ground = hit.object();
    const float now = platform::Time::time();

    if (SlotManager* grid = ground.getComponentInParent<SlotManager>()) {
        if (!(CollectTimestamp < now)) return;
        Slot* from = nullptr;
        platform::SceneObject* owner = nullptr;
        for (auto slot = grid->Slots.rbegin(); slot != grid->Slots.rend() && !owner; ++slot) {
            platform::SceneObject* candidate = *slot ? (*slot)->TheOwner.get() : nullptr;
            if (candidate && candidate->activeInHierarchy() &&
                Qualifies(*candidate, *TheStack, CashCollectSound.get())) {
                from = slot->get();
                owner = candidate;
            }
        }
        if (!owner) return;
        // The place it is taken from is freed even when the owner never learnt which place it had
        // (a grid filled at start), so that nothing is handed out twice.
        auto freePlace = [&](bool forget) {
            from->TheOwner.reset();
            if (SlotOwner* place = owner->getComponent<SlotOwner>(); place && place->TargetSlot) {
                place->TargetSlot->TheOwner.reset();
                if (forget) place->TargetSlot.reset();
            }
        };
        if (ground.getComponentInParent<CashStack>()) {
            CollectTimestamp = now + 0.1f;
            freePlace(true);
            if (TheCash* cash = owner->getComponent<TheCash>()) cash->Collected();
            platform::Haptics::pop();
        } else if (StandsStill()) {
            freePlace(false);
            TheStack->AddStack(owner);
            CollectTimestamp = now + 0.3f;
        }
        grid->_Refresh();
        return;
    }

    if (StackRemover* receiver = ground.getComponentInParent<StackRemover>()) {
        if (Timer* gauge = receiver->TheTimer.get()) {
            gauge->AddTime();
            if (!gauge->IsFilled()) return;
        }
        if (ReleaseTimestamp < now) {
            TheStack->RemoveStack(receiver);
            ReleaseTimestamp = now + 0.1f;
        }
        // Standing at a counter's shelf sells, even with nothing left to give, and keeps the first
        // customer patient.
        if (Counter* counter = receiver->getComponentInParent<Counter>()) {
            counter->ActivateSelling(true);
            if (QueLine* line = counter->queline.get()) line->StopWaitTime();
        }
    }
}

bool Player::SpendingContact() {
    const float now = platform::Time::time();
    bool pay = false;
    if (spendtimestamp > now) {
        spendtime += platform::Time::deltaTime();
        pay = spendtime > 0.5f;
    } else {
        spendtime = 0;
    }
    spendtimestamp = now + 0.1f;
    return pay;
}

void Player::onControllerHit(const platform::ControllerHit& hit) {
    if (!hit.collider) return;
    platform::SceneObject& touched = hit.collider->object();
    _HandsArea = touched.getComponentInParent<HandsArea>();
    if (Door* door = touched.getComponentInParent<Door>()) door->OpenDoor(object().position());
    if (Portal_Door* portal = touched.getComponentInParent<Portal_Door>()) portal->Teleport(&object());
    if (type != Type::Player) return;
    if (Timer* gauge = touched.getComponentInParent<Timer>()) gauge->AddTime();
    // A tank and a crank answer once a frame, however many of their colliders are touched.
    const uint64_t frame = platform::Time::frameCount();
    if (Tank* other = touched.getComponentInParent<Tank>(); other && pourFrame_ != frame)
        if (Tank* back = BackTank(); back && back != other) {
            pourFrame_ = frame;
            JuiceColor poured = JuiceColor::None;
            back->FillNewTank(other, poured);
        }
    // Half a second of unbroken contact, then a pour on every contact; the point and the wallet pace it.
    if (SpendMoney* point = touched.getComponentInParent<SpendMoney>(); point && spendFrame_ != frame) {
        spendFrame_ = frame;
        if (SpendingContact() && point->AddCash(false))
            if (platform::AudioSource* sound = CashSpendSound.get(); sound && !sound->isPlaying())
                sound->play();
    }
    if (ActionArea* area = touched.getComponentInParent<ActionArea>(); area && areaFrame_ != frame) {
        areaFrame_ = frame;
        AddActiveArea(area);
    }
}

}  // namespace game
