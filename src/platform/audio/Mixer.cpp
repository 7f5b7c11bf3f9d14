/*
 * Keeps a fixed pool of voices and sums their samples into one mono signal, copied to every
 * channel. play() stamps a slot with a new id and find() maps the id back, so a handle stops
 * matching once its slot is reused. find() takes no lock; its callers must already hold mutex_.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform {

Mixer::Voice* Mixer::find(VoiceId voice) {
    // Unused slots carry id 0, so without this test a zero handle would match one of them.
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->find(voice);
}

Mixer::VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // mix() reads sample 0 right after wrapping a loop, so a clip without samples must not get a
    // voice.
    if (!clip || clip->samples().empty()) return 0;
    std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    // Among idle slots the lowest id wins, which is the one started longest ago.
    for (Voice& v : voices_)
        if (!v.active && (!slot || v.id < slot->id)) slot = &v;
    if (!slot)
        slot =
            &*std::min_element(voices_.begin(), voices_.end(), [](auto& a, auto& b) { return a.id < b.id; });
    slot->id = nextId_++;
    slot->clip = std::move(clip);
    slot->position = 0;
    slot->volume = std::max(0.0f, volume);
    slot->loop = loop;
    slot->active = true;
    return slot->id;
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->active = false;
        v->clip.reset();
    }
}

void Mixer::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->volume = std::max(0.0f, volume);
}

bool Mixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && v->active;
}

int Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.active = false;
        v.clip.reset();
    }
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const std::vector<float>& samples = v.clip->samples();
        const float gain = v.volume * master_;
        for (int f = 0; f < frames; ++f) {
            // Testing before the read means a voice ends on the frame after its last sample. A
            // 512-sample clip mixed into 512 frames still counts as active until the next mix()
            // call.
            if (v.position >= samples.size()) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = 0;
            }
            out[static_cast<size_t>(f) * channels] += samples[v.position++] * gain;
        }
    }
    // Clamping waits until the voices are summed: 0.8 + 0.8 - 0.9 gives 0.7, where clamping after
    // each voice would give 0.1.
    for (int f = 0; f < frames; ++f) {
        float& first = out[static_cast<size_t>(f) * channels];
        first = std::clamp(first, -1.0f, 1.0f);
        for (int c = 1; c < channels; ++c)
            out[static_cast<size_t>(f) * channels + c] = first;
    }
}

}  // namespace platform
