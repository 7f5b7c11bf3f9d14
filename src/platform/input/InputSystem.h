#pragma once

// Runs input for the frame loop: listens to SDL's events (SdlEvents), plays a script if there is one,
// and latches the frame's input state in the input phase. The input module owns one for the app;
// tests make their own.

#include "platform/input/InputScript.h"
#include "platform/time/FrameLoop.h"

#include <memory>

namespace platform {

class InputSystem {
public:
    // After the window's event pump (order 0), before the interface's pointer handling (order 20).
    static constexpr int kHookOrder = 10;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // See ScriptPlayer for quitAtEnd and notBefore.
    void play(InputScript script, bool quitAtEnd, double notBefore = 0);
    const ScriptPlayer* script() const { return script_.get(); }

private:
    void frame();

    int subscription_ = 0;
    FrameLoop::HookId hook_ = 0;
    std::unique_ptr<ScriptPlayer> script_;
};

}  // namespace platform
