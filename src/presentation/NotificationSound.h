#pragma once

// The game's one player of interface sounds: a table from sound kind to clip and volume, played on
// the audio source of its own object. One source serves every kind, so a new sound cuts off the one
// playing; a kind without an entry plays nothing and leaves a playing sound alone.

#include "core/SoundType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class AudioSource;
}

namespace game {

class Sounds;

class NotificationSound : public platform::Component {
    ORBIT_COMPONENT(NotificationSound, platform::Component)
public:
    static void declare(platform::TypeBuilder<NotificationSound>& t);

    void onStart() override;

    void PlaySound(SoundType Which);
    // For buttons wired in the scene data.
    void Click();

    std::vector<platform::Ref<Sounds>> TheSounds;

private:
    // Scene data names the kind by its number.
    void PlaySoundNumber(int which) { PlaySound(static_cast<SoundType>(which)); }

    platform::Ref<platform::AudioSource> source_;
};

}  // namespace game
