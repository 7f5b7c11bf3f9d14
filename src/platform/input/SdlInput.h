#pragma once

// The real devices: SDL's keyboard, mouse, touch and game-controller events, turned into the device
// paths of InputState. The window pumps SDL's queue and hands every event here through SdlEvents.

union SDL_Event;

namespace platform {

class InputState;

class SdlInput {
public:
    // One event from SDL's queue; events that are not input are ignored.
    static void feed(InputState& state, const SDL_Event& event);

    // Game controllers: SDL announces the connected ones once the subsystem is up, and later
    // arrivals as they come; feed() opens and closes them. False with SDL's reason when SDL cannot.
    static bool startControllers(const char*& error);
    static void stopControllers();
};

}  // namespace platform
