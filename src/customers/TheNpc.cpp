#include "customers/TheNpc.h"

#include "customers/Emotion.h"
#include "player/TheItem.h"

namespace game {

ORBIT_REGISTER(TheNpc)

void TheNpc::declare(platform::TypeBuilder<TheNpc>& t) {
    t.field("Hands", &TheNpc::Hands);
    t.field("TheEmotion", &TheNpc::TheEmotion);
    t.field("waittimestamp", &TheNpc::waittimestamp);
    t.field("TheCup", &TheNpc::TheCup);
    t.field("OnCounter", &TheNpc::OnCounter);
    t.field("finished", &TheNpc::finished);
}

void TheNpc::AddCup(platform::SceneObject* Cup) {
    if (!Cup) return;
    Cup->setParent(Hands ? Hands.get() : &object());
    Cup->setLocalPosition({0, 0, 0});
    Cup->setLocalEulerAngles({90, 0, 0});
    TheCup = Cup;
    if (TheItem* item = Cup->getComponent<TheItem>()) item->SetStep(Step::Straw);
}

void TheNpc::Finished(platform::SceneObject* Cup) {
    finished = true;
    AddCup(Cup);
}

}  // namespace game
