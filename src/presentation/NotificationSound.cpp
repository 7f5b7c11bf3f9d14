/*
 * Finds the entry for a sound kind and plays its clip on the one audio source, which is looked up
 * at start or at the first sound, whichever comes first.
 */
#include "presentation/NotificationSound.h"

#include "platform/audio/AudioSource.h"
#include "presentation/Sounds.h"

namespace game {

ORBIT_REGISTER(NotificationSound)

void NotificationSound::declare(platform::TypeBuilder<NotificationSound>& t) {
    t.field("TheSounds", &NotificationSound::TheSounds);
    // Scene data calls PlaySound with an integer, so the name is bound to the version that casts
    // it to SoundType.
    t.op("PlaySound", &NotificationSound::PlaySoundNumber);
    t.op("Click", &NotificationSound::Click);
}

void NotificationSound::onStart() {
    source_ = getComponent<platform::AudioSource>();
}

void NotificationSound::PlaySound(SoundType Which) {
    for (const platform::Ref<Sounds>& entry : TheSounds) {
        const Sounds* sound = entry.get();
        // Empty entries are skipped, and the first match ends the search, so a second entry for
        // the same kind is not reached.
        if (!sound || sound->WhichSound != Which) continue;
        // A button pressed in the first frame plays before this component has started.
        if (!source_) source_ = getComponent<platform::AudioSource>();
        platform::AudioSource* source = source_.get();
        if (!source) return;
        source->setClip(sound->TheSound);
        source->volume = sound->Volume;
        source->play();
        return;
    }
}

void NotificationSound::Click() {
    PlaySound(SoundType::Click);
}

}  // namespace game
