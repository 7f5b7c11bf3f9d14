#pragma once

// A sound source: one clip at a time. play() starts the clip from its beginning, cutting off what the
// source was playing; stop() silences it. isPlaying() follows the clip's length on the game clock
// (a looping clip plays until stopped), so it answers the same with or without a sound device.
// Disabling the source stops it; with playOnEnable, enabling it plays.
//
// Scene data: "clip": "Click" (a sound name, AudioClip.h), "volume", "loop", "playOnEnable".
// clip, volume and loop are read when play() starts; setVolume() also changes a sound that is playing.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

class AudioSource : public Component {
    ORBIT_COMPONENT(AudioSource, Component)
public:
    static void declare(TypeBuilder<AudioSource>& t);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void play();
    void stop();
    bool isPlaying() const;
    void setClip(AssetPtr<AudioClip> newClip) { clip = std::move(newClip); }
    void setVolume(float newVolume);
    // Seconds since the sound started, while it plays.
    float playTime() const;

    void Play() { play(); }
    void Stop() { stop(); }

    AssetPtr<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnEnable = false;

private:
    Mixer::VoiceId voice_ = 0;
    AssetPtr<AudioClip> playing_;  // the clip of the sound now playing
    double startTime_ = 0;         // game clock
    bool looping_ = false;
};

}  // namespace platform
