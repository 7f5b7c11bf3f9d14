#pragma once

// The icons over a customer's head: particle effects of which one kind shows at a time.

#include "platform/reflect/Enum.h"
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

    // Shows every entry of `emotion` and hides the rest.
    void ShowEmotion(TheEmotion emotion);
    void StopEmotions();

    std::vector<EmotionData> TheData;
};

}  // namespace game
