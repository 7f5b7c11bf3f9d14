#include "platform/audio/Audio.h"

#include <SDL.h>

namespace platform {

namespace {
SDL_AudioDeviceID g_device = 0;
int g_channels = 0;

void Callback(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = bytes / static_cast<int>(sizeof(float) * g_channels);
    mixer->mix(reinterpret_cast<float*>(stream), frames, g_channels);
}
}  // namespace

Mixer& Audio::mixer() {
    static Mixer mixer;
    return mixer;
}

bool Audio::openDevice(std::string& error) {
    if (g_device != 0) return true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for taps to feel immediate
    want.callback = Callback;
    want.userdata = &mixer();
    SDL_AudioSpec have{};
    // Our rate, format and channels or SDL converts: the mixer needs to know only one layout.
    g_channels = want.channels;
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void Audio::closeDevice() {
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
}

bool Audio::deviceOpen() {
    return g_device != 0;
}

int Audio::deviceChannels() {
    return g_device != 0 ? g_channels : 0;
}

}  // namespace platform
