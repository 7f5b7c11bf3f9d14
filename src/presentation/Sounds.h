#pragma once

// One entry of the interface sound table: the clip and volume of one sound kind.

#include "core/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Sounds : public platform::Component {
    ORBIT_COMPONENT(Sounds, platform::Component)
public:
    static void declare(platform::TypeBuilder<Sounds>& t);

    SoundType WhichSound = SoundType::Error;
    platform::AssetPtr<platform::AudioClip> TheSound;
    float Volume = 1;  // 0..1
};

}  // namespace game
