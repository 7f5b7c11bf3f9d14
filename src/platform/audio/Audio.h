#pragma once

// The sound output: one mixer, and the SDL audio device that plays it when there is one. Headless
// runs and machines without a sound device open none; sounds are then silent but their sources still
// play for the length of their clips on the game clock (AudioSource.h).

#include "platform/audio/Mixer.h"

#include <string>

namespace platform {

class Audio {
public:
    static Mixer& mixer();

    // Opens the default device for our mixer (SDL's audio must be initialised). False with SDL's reason.
    static bool openDevice(std::string& error);
    static void closeDevice();
    static bool deviceOpen();
    static int deviceChannels();
};

}  // namespace platform
