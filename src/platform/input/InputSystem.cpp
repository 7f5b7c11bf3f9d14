/*
 * Gathers device events as SDL delivers them and turns them into one frame's input at a fixed
 * point in the frame loop. Both paths meet in the shared InputState, which is emptied when this
 * object starts and ends.
 */
#include "platform/input/InputSystem.h"

#include "platform/app/SdlEvents.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlInput.h"
#include "platform/time/Clock.h"

namespace platform {

InputSystem::InputSystem() {
    InputState::instance().clear();
    subscription_ =
        SdlEvents::subscribe([](const SDL_Event& e) { SdlInput::feed(InputState::instance(), e); });
    hook_ = FrameLoop::instance().addHook(
        FramePhase::Input, [this] { frame(); }, kHookOrder);
}

InputSystem::~InputSystem() {
    FrameLoop::instance().removeHook(hook_);
    SdlEvents::unsubscribe(subscription_);
    InputState::instance().clear();
}

void InputSystem::play(InputScript script, bool quitAtEnd, double notBefore) {
    script_ = std::make_unique<ScriptPlayer>(std::move(script), quitAtEnd, notBefore);
}

void InputSystem::frame() {
    InputState& state = InputState::instance();
    // The script speaks before the latch, so its input counts in this same frame.
    if (script_) script_->run(state, Clock::instance().time());
    state.latchFrame();
}

}  // namespace platform
