#pragma once

// The window pumps SDL's event queue once per frame and hands every event to the listeners here
// (input, the interface); the window itself only handles quitting and resizing.

#include <functional>

union SDL_Event;

namespace platform {

class SdlEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    static int subscribe(Listener listener);
    static void unsubscribe(int id);
    static void dispatch(const SDL_Event& event);
};

}  // namespace platform
