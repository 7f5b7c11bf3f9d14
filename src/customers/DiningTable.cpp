/*
 * Exposes a table's seats and sound to the scene and plays that sound on request.
 */
#include "customers/DiningTable.h"

#include "platform/audio/AudioSource.h"
#include "stations/SlotManager.h"

namespace game {

ORBIT_REGISTER(DiningTable)

void DiningTable::declare(platform::TypeBuilder<DiningTable>& t) {
    t.field("Seats", &DiningTable::Seats);
    t.field("EnjoySound", &DiningTable::EnjoySound);
    t.op("PlayEnjoySound", &DiningTable::PlayEnjoySound);
}

// Unlike the counter's sell sound, this does not check whether it is already playing.
void DiningTable::PlayEnjoySound() {
    if (platform::AudioSource* sound = EnjoySound.get()) sound->play();
}

}  // namespace game
