/*
 * Answers the start-up call and passes focus changes on to the visibility callback given to
 * initialize(); the logging version wraps both callbacks to trace them and leaves the work to the
 * service inside.
 */
#include "platform/sdk/Social.h"

#include "platform/log/Log.h"
#include "platform/time/FrameLoop.h"

namespace platform {

void LocalSocial::initialize(Completion done, Visibility visibility) {
    visibility_ = std::move(visibility);
    // The main-thread queue runs at the start of the next frame, as a real SDK's answer would.
    if (done) FrameLoop::instance().mainThread().post(std::move(done));
}

void LocalSocial::windowFocusChanged(bool shown) {
    if (visibility_) visibility_(shown);
}

void LoggingSocial::initialize(Completion done, Visibility visibility) {
    Log::info("social: initialize");
    // These wrappers are never empty, so LocalSocial calls them even when the caller passed no
    // callback; the checks inside are needed because calling an empty std::function throws.
    inner_->initialize(
        [done = std::move(done)] {
            Log::info("social: initialized");
            if (done) done();
        },
        [visibility = std::move(visibility)](bool shown) {
            Log::info(std::string("social: visibility ") + (shown ? "shown" : "hidden"));
            if (visibility) visibility(shown);
        });
}

void LoggingSocial::windowFocusChanged(bool shown) {
    inner_->windowFocusChanged(shown);
}

}  // namespace platform
