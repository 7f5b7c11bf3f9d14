/*
 * Sells cups from a shelf to the customer on the sell place, one step per call of Buy.
 * ActivateSelling opens a short selling window, and within it Buy picks a cup, fills the gauge,
 * takes the payment and then waits for a seat if one is required. TargetCup and CustomerBuy carry
 * the progress from call to call, and RemoveCustomer clears both for the next customer. Meanwhile
 * tick only decides whether the gauge is visible.
 */
#include "customers/Counter.h"

#include "core/Timer.h"
#include "customers/Emotion.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "meta/TasksMan.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Clock.h"
#include "presentation/NotificationMan.h"
#include "stations/CashStack.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/StackRemover.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeStat.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(Counter)

void Counter::declare(platform::TypeBuilder<Counter>& t) {
    t.field("stacks", &Counter::stacks);
    t.field("cashstack", &Counter::cashstack);
    t.field("TargetCup", &Counter::TargetCup);
    t.field("SellSlot", &Counter::SellSlot);
    t.field("SellingTimestamp", &Counter::SellingTimestamp);
    t.field("TheTimer", &Counter::TheTimer);
    t.field("Notification", &Counter::Notification);
    t.field("TheSellAction", &Counter::TheSellAction);
    t.field("queline", &Counter::queline);
    t.field("CustomerBuy", &Counter::CustomerBuy);
    t.field("RequireSeat", &Counter::RequireSeat);
    t.field("playersellingtimestamp", &Counter::playersellingtimestamp);
    t.field("SellSound", &Counter::SellSound);
    t.op("ActivateSelling", &Counter::ActivateSelling);
    t.op("Buy", &Counter::Buy);
    t.op("RemoveCustomer", &Counter::RemoveCustomer);
    t.op("PlaySellSound", &Counter::PlaySellSound);
}

namespace {

// The cashier's speed level; 0 while there is no upgrade panel.
int CashierSpeed() {
    const UpgradeStat* cashier = LiveUpgradeGroup(&UpgradeHud::Cashierupgrade);
    return cashier ? cashier->Speed : 0;
}

// Null when there is no pile, no grid or no free slot. A result that is not null therefore also
// proves that `pile` is set, which Buy relies on when it calls AddCash.
Slot* FreePlace(CashStack* pile) {
    SlotManager* grid = pile ? pile->slotman.get() : nullptr;
    return grid ? grid->CheckAvaiableSlots(&pile->object()) : nullptr;
}

}  // namespace

// The window lasts 0.1 s, so whoever sells must keep calling this. The player's window is kept
// apart so that Buy can tell whether the player is selling; a cashier's call leaves it alone.
void Counter::ActivateSelling(bool PlayerSelling) {
    const float until = platform::Time::time() + 0.1f;
    SellingTimestamp = until;
    if (PlayerSelling) playersellingtimestamp = until;
}

void Counter::tick() {
    Timer* gauge = TheTimer.get();
    if (!gauge) return;
    const StackRemover* shelf = stacks.get();
    QueLine* line = queline.get();
    const bool show =
        Selling(platform::Time::time()) && shelf && !shelf->Stacks.empty() && line && line->BuyerOnCounter();
    // Written only on a change, so the object is not activated again every frame.
    if (gauge->object().activeSelf() != show) gauge->object().setActive(show);
}

// Found through the slot's owner on every call rather than cached, so it follows whoever stands
// there now; null when the place is empty or its owner is no TheNpc.
TheNpc* Counter::Buyer() const {
    const Slot* place = SellSlot.get();
    platform::SceneObject* head = place ? place->TheOwner.get() : nullptr;
    return head ? head->getComponent<TheNpc>() : nullptr;
}

void Counter::Buy() {
    const float now = platform::Time::time();
    if (SellingTimestamp < now) return;
    CashStack* pile = cashstack.get();
    Slot* room = FreePlace(pile);
    // A full pile only raises the notice here; the sale itself stops further down, where `room` is
    // tested.
    if (!room) KeepNotification(Notification, "COLLECT CASH", pile ? &pile->object() : &object(), 0.5f);
    StackRemover* shelf = stacks.get();
    if (!shelf || shelf->Stacks.empty()) return;
    if (!TargetCup && room) {
        // The cup is chosen on a frame of its own; the gauge starts on the next.
        TargetCup = shelf->Stacks.back();
        return;
    }
    if (!TargetCup || !room) return;
    if (Timer* gauge = TheTimer.get(); gauge && !gauge->IsFilled()) {
        // The cashier's speed shortens the sale: level 0 takes 1 s, level 3 takes 1 / (3 + 1) =
        // 0.25 s. It is set again on each call, so an upgrade counts at once. The sale goes on
        // only in a later call that finds the gauge full, so the gauge must have AutoReset off, or
        // AddTime would empty it on filling.
        gauge->MaxTime = 1.0f / static_cast<float>(CashierSpeed() + 1);
        gauge->AddTime();
        return;
    }
    platform::SceneObject* cup = TargetCup.get();
    // A cup still held by a slot grid (still flying in, say) waits until it is free of it.
    if (const SlotOwner* owner = cup->getComponent<SlotOwner>(); owner && owner->TargetSlot) return;
    if (!CustomerBuy) {
        // Tried before anything else changes, so a failed payment leaves cup and customer as they
        // were and the next call tries again.
        if (!pile->AddCash(room)) return;
        // Removes every entry of this cup, should it be listed more than once. The loop ends only
        // because each call takes an entry out.
        while (std::find(shelf->Stacks.begin(), shelf->Stacks.end(), TargetCup) != shelf->Stacks.end())
            shelf->RemoveSpecificStack(cup);
        shelf->Refresh();
        TheSellAction.invoke();
        if (playersellingtimestamp > now) PlaySellSound();
        if (TasksMan* tasks = TasksMan::Live()) tasks->TaskProgressAdd(TaskType::Sell, 1);
        // Set before the hand-over: it is what keeps this customer from paying twice.
        CustomerBuy = true;
        if (TheNpc* buyer = Buyer()) buyer->AddCup(cup);
        // Three more payments on top of the first, each needing a free slot of its own; those that
        // find none are dropped.
        for (int i = 0; i < 3; ++i)
            if (Slot* more = FreePlace(pile)) pile->AddCash(more);
    }
    // Reached again on later calls while a customer who has paid waits for a seat; CustomerBuy
    // then skips the payment.
    const bool seat = queline && queline->SeatAvailable();
    if (!seat)
        if (TheNpc* buyer = Buyer(); buyer && buyer->TheEmotion)
            buyer->TheEmotion->ShowEmotion(Emotion::TheEmotion::Seat);
    if (!RequireSeat || seat) RemoveCustomer();
}

// The order matters: Buyer reads the owner of SellSlot, and Finished needs the cup, so both are
// cleared only after the hand-over. Resetting the gauge makes the next sale start from empty.
void Counter::RemoveCustomer() {
    if (TheNpc* buyer = Buyer()) buyer->Finished(TargetCup.get());
    if (Slot* place = SellSlot.get()) place->TheOwner.reset();
    if (Timer* gauge = TheTimer.get()) gauge->ResetTimer();
    CustomerBuy = false;
    TargetCup.reset();
}

// A sale made while the sound is still playing does not restart it.
void Counter::PlaySellSound() {
    if (platform::AudioSource* sound = SellSound.get(); sound && !sound->isPlaying()) sound->play();
}

}  // namespace game
