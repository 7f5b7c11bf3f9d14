/*
 * Carries a character to the paired door. Teleport makes all its checks before changing anything,
 * so a refused call leaves the character and both doors as they were; an accepted one stamps both
 * doors, moves the character and then calls the target's Used.
 */
#include "progression/Portal_Door.h"

#include "core/GameManager.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "player/Stack.h"

namespace game {

ORBIT_REGISTER(Portal_Door)

void Portal_Door::declare(platform::TypeBuilder<Portal_Door>& t) {
    t.field("TargetDestination", &Portal_Door::TargetDestination);
    t.field("UsedTimestamp", &Portal_Door::UsedTimestamp);
    t.field("UseTime", &Portal_Door::UseTime);
    t.field("Holder", &Portal_Door::Holder);
    t.field("TimeHolder", &Portal_Door::TimeHolder);
    t.field("MaxTime", &Portal_Door::MaxTime);
    t.field("TheT", &Portal_Door::TheT);
    t.field("TimeText", &Portal_Door::TimeText);
    t.field("TimeImg", &Portal_Door::TimeImg);
    t.field("SiblingPortals", &Portal_Door::SiblingPortals);
    t.op("Used", &Portal_Door::Used);
}

void Portal_Door::onStart() {
    UseTime = false;
    TheT = MaxTime;
}

void Portal_Door::Teleport(platform::SceneObject* Which) {
    Portal_Door* target = TargetDestination.get();
    Player* character = Which ? Which->getComponent<Player>() : nullptr;
    if (!target || !character) return;
    const float now = platform::Time::time();
    // Both doors are asked, since the target may have been used with another partner. After a move
    // at 10 s both refuse until 13 s, and at 13 s exactly they work again.
    if (UsedTimestamp > now || target->UsedTimestamp > now) return;
    if (!Holder || !Holder->activeInHierarchy()) return;

    // Freed from its mover for the move; the mover starts again from the new place.
    character->PauseMovement(0);
    UsedTimestamp = now + 3;
    target->UsedTimestamp = now + 3;
    Which->setPosition(target->object().position() + platform::Vec3(0, 0.1f, 0));
    if (Stack* stack = Which->getComponentInChildren<Stack>()) stack->Refresh();
    // Only the user's character takes the view along; a worker going through leaves it be.
    GameManager* gm = GameManager::instance.get();
    // The position is read after the move, so the view lands at the new door.
    if (character->type == Type::Player && gm && gm->cam) gm->cam->object().setPosition(Which->position());
    TheT = MaxTime;
    target->Used();
}

void Portal_Door::Used() {
    TheT = MaxTime;
    // Siblings are set directly, not through their own Used, so doors that list each other do not
    // call back and forth without end.
    for (const auto& sibling : SiblingPortals)
        if (Portal_Door* door = sibling.get()) door->TheT = door->MaxTime;
}

}  // namespace game
