#pragma once

// Where drinks become cash. While somebody stands at the counter's shelf it sells: the customer at
// the head of its line waits while the sale gauge fills, then takes the chosen cup and bundles hop
// into the pile by the till, and the buyer goes to a seat (or, when the counter does not require
// one, leaves if none is free).

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

class CashStack;
class QueLine;
class Slot;
class StackRemover;
class TheNpc;
class Timer;

// Run at every sale.
using SellAction = platform::CallbackList;

class Counter : public platform::Component {
    ORBIT_COMPONENT(Counter, platform::Component)
public:
    static void declare(platform::TypeBuilder<Counter>& t);

    // --- selling
    // Keeps the counter selling for 0.1 s more; a person selling also makes sales ring.
    void ActivateSelling(bool PlayerSelling);
    // One frame of selling to the customer at the head of the line.
    void Buy();
    // Sends the served customer on with its cup and makes the counter ready for the next.
    void RemoveCustomer();
    void PlaySellSound();

    // Shows the gauge exactly while a sale can go on.
    void tick() override;

    platform::Ref<StackRemover> stacks;  // the shelf of cups to sell
    platform::Ref<CashStack> cashstack;
    platform::ObjectRef TargetCup;     // chosen for the coming sale; stays chosen until sold
    platform::Ref<Slot> SellSlot;      // the place at the counter; its owner is being served
    float SellingTimestamp = 0;        // game clock: selling until then
    platform::Ref<Timer> TheTimer;     // the sale gauge; not reset when full
    platform::ObjectRef Notification;  // the live "COLLECT CASH"
    SellAction TheSellAction;
    platform::Ref<QueLine> queline;
    bool CustomerBuy = false;          // the customer on SellSlot has paid
    bool RequireSeat = false;          // a buyer leaves only for a free seat
    float playersellingtimestamp = 0;  // game clock: a person sells until then
    platform::Ref<platform::AudioSource> SellSound;

private:
    TheNpc* Buyer() const;
    bool Selling(float now) const { return SellingTimestamp > now; }
};

}  // namespace game
