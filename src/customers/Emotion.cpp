#include "customers/Emotion.h"

#include "platform/render/ParticleSystem.h"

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

void Emotion::onCreate() {
    // The effects stay switched off, so not created, until their first showing; their room is made
    // with the icon display's own creation instead of in that frame.
    for (const EmotionData& entry : TheData)
        if (platform::SceneObject* obj = entry.Obj.get())
            if (platform::ParticleSystem* effect = obj->getComponent<platform::ParticleSystem>())
                effect->reserveForPeak();
}

void Emotion::ShowEmotion(TheEmotion emotion) {
    for (const EmotionData& entry : TheData) {
        platform::SceneObject* obj = entry.Obj.get();
        if (!obj) continue;
        if (entry.theEmotion != emotion) {
            obj->setActive(false);
            continue;
        }
        // Switching the object off and on is what restarts its effect.
        const platform::ParticleSystem* effect = obj->getComponent<platform::ParticleSystem>();
        if (!effect || !effect->isPlaying()) obj->setActive(false);
        obj->setActive(true);
    }
}

void Emotion::StopEmotions() {
    for (const EmotionData& entry : TheData)
        if (platform::SceneObject* obj = entry.Obj.get()) obj->setActive(false);
}

}  // namespace game
