/*
 * Ties a component's declared settings to one voice in the shared mixer. play() copies clip and
 * loop into playing_ and looping_, so later edits to the public fields leave the current sound's
 * state alone. isPlaying() and playTime() answer from that copy and startTime_, without asking the
 * mixer.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace platform {

ORBIT_REGISTER(AudioSource)

void AudioSource::declare(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("playOnEnable", &AudioSource::playOnEnable);
    t.op("Play", &AudioSource::Play);
    t.op("Stop", &AudioSource::Stop);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::play() {
    if (voice_) Audio::mixer().stop(voice_);
    voice_ = 0;
    playing_ = clip;
    if (!playing_) return;
    looping_ = loop;
    startTime_ = Time::timeExact();
    voice_ = Audio::mixer().play(playing_, std::clamp(volume, 0.0f, 1.0f), looping_);
}

void AudioSource::stop() {
    // The voice may have ended or had its slot taken over. The mixer gives each new sound its own
    // id, so an outdated one matches nothing here.
    if (voice_) Audio::mixer().stop(voice_);
    voice_ = 0;
    playing_.reset();
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // The slack keeps a clip of a whole number of frames from playing one frame long because of the
    // clock's rounding.
    return looping_ || Time::timeExact() - startTime_ + 1e-6 < playing_->length();
}

float AudioSource::playTime() const {
    return isPlaying() ? static_cast<float>(Time::timeExact() - startTime_) : 0.0f;
}

void AudioSource::setVolume(float newVolume) {
    // The field keeps the raw value; just the copy sent to the mixer is clamped.
    volume = newVolume;
    if (voice_) Audio::mixer().setVolume(voice_, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace platform
