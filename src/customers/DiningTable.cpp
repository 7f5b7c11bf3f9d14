#include "customers/DiningTable.h"

#include "customers/Chair.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Clock.h"
#include "presentation/NotificationMan.h"
#include "stations/CashStack.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(DiningTable)

void DiningTable::declare(platform::TypeBuilder<DiningTable>& t) {
    t.field("Seats", &DiningTable::Seats);
    t.field("cashstack", &DiningTable::cashstack);
    t.field("DrinkingSound", &DiningTable::DrinkingSound);
    t.field("EnjoySound", &DiningTable::EnjoySound);
    t.field("Playtimestamp", &DiningTable::Playtimestamp);
    t.field("Notification", &DiningTable::Notification);
    t.op("ShowCollectNotification", &DiningTable::ShowCollectNotification);
    t.op("PlayEnjoySound", &DiningTable::PlayEnjoySound);
    t.op("PlayDrinkSound", &DiningTable::PlayDrinkSound);
    t.op("DeactivateSound", &DiningTable::DeactivateSound);
    t.op("FliesRefresh", &DiningTable::FliesRefresh);
}

void DiningTable::ShowCollectNotification() {
    platform::SceneObject* pile = cashstack ? &cashstack->object() : &object();
    KeepNotification(Notification, "COLLECT CASH", pile, 0.3f);
}

void DiningTable::PlayEnjoySound() {
    if (platform::AudioSource* sound = EnjoySound.get()) sound->play();
}

void DiningTable::PlayDrinkSound() {
    if (platform::AudioSource* sound = DrinkingSound.get(); sound && !sound->isPlaying()) sound->play();
    Playtimestamp = platform::Time::time() + 0.5f;
    invokeLater("DeactivateSound", 1);
}

void DiningTable::DeactivateSound() {
    if (Playtimestamp > platform::Time::time()) {
        invokeLater("DeactivateSound", 1);
        return;
    }
    if (platform::AudioSource* sound = DrinkingSound.get()) sound->stop();
}

void DiningTable::FliesRefresh() {
    // A used cup put back on a seat stands with its chair turned out, as it was left.
    SlotManager* seats = Seats.get();
    if (!seats) return;
    for (const platform::Ref<Slot>& seat : seats->Slots)
        if (seat && seat->TheOwner)
            if (Chair* chair = seat->getComponent<Chair>()) chair->Used();
}

}  // namespace game
