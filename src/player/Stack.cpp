#include "player/Stack.h"

#include "platform/reflect/TypeBuilder.h"

#include "platform/audio/AudioSource.h"

namespace game {

ORBIT_REGISTER(Stack)

void Stack::declare(platform::TypeBuilder<Stack>& t) {
    t.field("Stacks", &Stack::Stacks);
    t.field("MaxSize", &Stack::MaxSize);
    t.field("SwaySpeed", &Stack::SwaySpeed);
    t.field("StacksParent", &Stack::StacksParent);
    t.field("StackSound", &Stack::StackSound);
    t.field("MaxObj", &Stack::MaxObj);
    t.field("spacing", &Stack::spacing);
    t.field("UseMax", &Stack::UseMax);
    t.field("Notification", &Stack::Notification);
    t.op("RefreshMax", &Stack::RefreshMax);
}

bool Stack::IsFull() {
    if (static_cast<int>(Stacks.size()) < MaxSize) return false;
    if (MaxObj) MaxObj->setActive(true);
    return true;
}

void Stack::RefreshMax() {
    if (MaxObj) MaxObj->setActive(static_cast<int>(Stacks.size()) >= MaxSize);
}

}  // namespace game
