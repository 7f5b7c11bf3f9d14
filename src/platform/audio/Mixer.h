#pragma once

// Mixes the playing sounds into the output buffer. The game's thread starts and stops voices; SDL's
// audio thread calls mix(); a mutex guards the voices between them. mix() never allocates and never
// lets go of a clip, so no memory is freed on the audio thread.

#include "platform/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

class Mixer {
public:
    using VoiceId = uint32_t;  // 0 is no voice
    static constexpr int kVoices = 32;

    // Starts a clip from its first sample. With every voice busy, the oldest one is cut off.
    VoiceId play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);
    bool isPlaying(VoiceId voice) const;
    int playingCount() const;
    // Stops everything and lets go of every clip.
    void stopAll();
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // Writes `frames` frames of interleaved samples (the same mono mix on every channel), -1..1.
    void mix(float* out, int frames, int channels);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // kept after the voice ends, let go on the game's thread
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool active = false;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_{};
    VoiceId nextId_ = 1;
    float master_ = 1;
};

}  // namespace platform
