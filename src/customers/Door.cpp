/*
 * Keeps a door's open flag and plays its sound on opening.
 */
#include "customers/Door.h"

#include "platform/audio/AudioSource.h"

namespace game {

ORBIT_REGISTER(Door)

void Door::declare(platform::TypeBuilder<Door>& t) {
    t.field("DoorSound", &Door::DoorSound);
    t.field("IsOpen", &Door::IsOpen);
}

void Door::OpenDoor(platform::Vec3 /*Pos*/) {
    // Repeated calls while open stay silent until IsOpen is cleared.
    if (IsOpen) return;
    IsOpen = true;
    if (platform::AudioSource* sound = DoorSound.get()) sound->play();
}

}  // namespace game
