#pragma once

// The icon display above a customer's head (or a car, or an animal): one object per entry, each
// carrying a particle effect; at most one kind shows at a time. Display only: nothing reads it back.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class Emotion : public platform::Component {
    ORBIT_COMPONENT(Emotion, platform::Component)
public:
    enum class TheEmotion { Cute, Happy, Angry, Drool, Smoothie, Sad, Cry, Seat, Sleep, Zoo };
    ORBIT_NESTED_ENUM(TheEmotion, Cute, Happy, Angry, Drool, Smoothie, Sad, Cry, Seat, Sleep, Zoo)

    struct EmotionData {
        static void declare(platform::RecordBuilder<EmotionData>& r);
        TheEmotion theEmotion = TheEmotion::Cute;
        platform::ObjectRef Obj;  // carries the effect
    };

    static void declare(platform::TypeBuilder<Emotion>& t);

    // Shows every entry of `emotion` and hides the rest. An effect still playing is left running; a
    // finished one starts again.
    void ShowEmotion(TheEmotion emotion);
    void StopEmotions();

    void onCreate() override;

    std::vector<EmotionData> TheData;  // several entries may name one emotion
};

}  // namespace game
