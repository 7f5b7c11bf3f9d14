#pragma once

// Every service of the engine back to how a fresh program finds it, in one call: the world and its
// handle tables, the clock, the frame loop's pending work, input, pointer routing, the random
// generator, preferences, render settings, scene loading, resources, the screen, the device
// settings, the pinned date, sound, the log, the data folder, and the outside services (fakes that
// record, as tests want them). Frame hooks stay: the engine's own systems add them once.

namespace platform {

class Engine {
public:
    static void reset();
};

}  // namespace platform
