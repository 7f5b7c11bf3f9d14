#pragma once

// Where drinks become cash: the customer at the head of its queue buys here. For now it holds its
// queue and its sell place and sends a served customer on; the selling itself comes with the stock
// of cups it sells from.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class QueLine;
class Slot;

class Counter : public platform::Component {
    ORBIT_COMPONENT(Counter, platform::Component)
public:
    static void declare(platform::TypeBuilder<Counter>& t);

    // One frame of selling to the head customer. With nothing to sell from, it sells nothing.
    void Buy();
    // The customer on the sell place takes the chosen cup and goes on; the place frees.
    void RemoveCustomer();

    platform::ObjectRef TargetCup;  // the cup chosen for the coming sale
    platform::Ref<Slot> SellSlot;   // the queue's head place
    platform::Ref<QueLine> queline;
    bool CustomerBuy = false;  // the customer on the sell place has paid
};

}  // namespace game
