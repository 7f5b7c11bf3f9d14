// The audio module: sounds are synthesised at start-up; windowed runs open the sound device.

#include "platform/app/Module.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <SDL.h>

namespace platform {

namespace {

class AudioModule : public Module {
public:
    const char* name() const override { return "audio"; }
    int order() const override { return 30; }

    bool start(AppContext& context, std::string& /*error*/) override {
        AudioClip::synthesizeAll();
        if (context.headless) return true;
        // No sound is no reason to stop the game: say so once and play silently.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning(std::string("audio: no sound (") + SDL_GetError() + "); playing silently");
            return true;
        }
        sdlAudio_ = true;
        std::string why;
        if (!Audio::openDevice(why)) Log::warning("audio: no sound device (" + why + "); playing silently");
        return true;
    }

    void stop() override {
        Audio::closeDevice();
        Audio::mixer().stopAll();
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }

private:
    bool sdlAudio_ = false;
};

}  // namespace

ORBIT_MODULE(AudioModule)

}  // namespace platform
