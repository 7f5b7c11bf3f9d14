#include "customers/Door.h"

#include "customers/DoorObj.h"
#include "platform/audio/AudioSource.h"
#include "progression/LevelLock.h"

namespace game {

ORBIT_REGISTER(Door)

void Door::declare(platform::TypeBuilder<Door>& t) {
    t.field("doors", &Door::doors);
    t.field("DoorSound", &Door::DoorSound);
    t.field("IsOpen", &Door::IsOpen);
    t.field("_LevelLock", &Door::_LevelLock);
    t.op("FrontOpen", &Door::FrontOpen);
    t.op("CloseDoor", &Door::CloseDoor);
}

void Door::OpenDoor(platform::Vec3 Pos) {
    if (const LevelLock* lock = _LevelLock.get(); lock && lock->IsLocked()) return;
    if (!IsOpen) {
        IsOpen = true;
        if (platform::AudioSource* sound = DoorSound.get()) sound->play();
    }
    const bool front = object().inverseTransformPoint(Pos).z < 0;
    for (const platform::Ref<DoorObj>& leaf : doors)
        if (leaf) leaf->Open(front);
}

void Door::FrontOpen() {
    OpenDoor(object().position());
}

void Door::CloseDoor() {
    if (!IsOpen) return;
    IsOpen = false;
    if (platform::AudioSource* sound = DoorSound.get()) sound->play();
}

}  // namespace game
