#pragma once

// A walking customer's own visit: the cup it holds, whether it stands at the counter, whether it has
// bought. The queue it belongs to moves it.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Emotion;

class TheNpc : public platform::Component {
    ORBIT_COMPONENT(TheNpc, platform::Component)
public:
    static void declare(platform::TypeBuilder<TheNpc>& t);

    // Somebody serves at the counter: the wait starts over.
    void StopWaitTime() { waittimestamp = 0; }
    // Takes `Cup` into the hands, ready to drink.
    void AddCup(platform::SceneObject* Cup);
    // The counter has sold it `Cup`.
    void Finished(platform::SceneObject* Cup);

    platform::ObjectRef Hands;  // parent of a held cup
    platform::Ref<Emotion> TheEmotion;
    float waittimestamp = 0;  // seconds waited at the head of the line
    platform::ObjectRef TheCup;
    bool OnCounter = false;  // has stood on the place at the counter
    bool finished = false;   // has bought or given up
};

}  // namespace game
