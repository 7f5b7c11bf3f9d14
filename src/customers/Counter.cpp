#include "customers/Counter.h"

#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(Counter)

void Counter::declare(platform::TypeBuilder<Counter>& t) {
    t.field("TargetCup", &Counter::TargetCup);
    t.field("SellSlot", &Counter::SellSlot);
    t.field("queline", &Counter::queline);
    t.field("CustomerBuy", &Counter::CustomerBuy);
    t.op("Buy", &Counter::Buy);
    t.op("RemoveCustomer", &Counter::RemoveCustomer);
}

void Counter::Buy() {}

void Counter::RemoveCustomer() {
    Slot* place = SellSlot.get();
    platform::SceneObject* customer = place ? place->TheOwner.get() : nullptr;
    if (TheNpc* visit = customer ? customer->getComponent<TheNpc>() : nullptr)
        visit->Finished(TargetCup.get());
    if (place) place->TheOwner.reset();
    CustomerBuy = false;
    TargetCup.reset();
}

}  // namespace game
