#include "customers/Emotion.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(Emotion)

void Emotion::EmotionData::declare(platform::RecordBuilder<EmotionData>& r) {
    r.field("theEmotion", &EmotionData::theEmotion);
    r.field("Obj", &EmotionData::Obj);
}

void Emotion::declare(platform::TypeBuilder<Emotion>& t) {
    t.field("TheData", &Emotion::TheData);
    t.op("StopEmotions", &Emotion::StopEmotions);
}

void Emotion::ShowEmotion(TheEmotion emotion) {
    for (EmotionData& entry : TheData)
        if (platform::SceneObject* icon = entry.Obj.get()) icon->setActive(entry.theEmotion == emotion);
}

void Emotion::StopEmotions() {
    for (EmotionData& entry : TheData)
        if (platform::SceneObject* icon = entry.Obj.get()) icon->setActive(false);
}

}  // namespace game
