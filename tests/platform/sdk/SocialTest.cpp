// The local social SDK answers on the next frame and reports the window's focus.

#include "support/EngineFixture.h"

#include "platform/sdk/Social.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

class SocialTest : public testing_support::EngineFixture {};

TEST_F(SocialTest, TheLocalSdkCompletesOnTheNextFrameOnly) {
    LocalSocial social;
    int completed = 0;
    social.initialize([&] { ++completed; }, {});
    EXPECT_EQ(completed, 0) << "never inside the call";
    step();
    EXPECT_EQ(completed, 1);
    // Five more frames show that the completion isn't repeated.
    step(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(SocialTest, VisibilityFollowsTheWindowFocus) {
    LocalSocial social;
    social.windowFocusChanged(false);  // before initialising: nobody to tell
    std::vector<bool> seen;
    social.initialize({}, [&](bool shown) { seen.push_back(shown); });
    // No step follows, so visibility is reported inside the call, unlike completion. The focus
    // loss sent before initialising isn't replayed either, which leaves two entries and not three.
    social.windowFocusChanged(false);
    social.windowFocusChanged(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(SocialTest, TheLoggingSdkTracesBothCallbacks) {
    // The wrapper owns the local SDK and must both log each callback and pass it on, so the test
    // checks the caller's variables as well as the log.
    LoggingSocial social(std::make_unique<LocalSocial>());
    Log::Capture log;
    bool done = false;
    std::vector<bool> seen;
    social.initialize([&] { done = true; }, [&](bool shown) { seen.push_back(shown); });
    step();
    social.windowFocusChanged(false);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_TRUE(log.contains("social: initialized"));
    EXPECT_TRUE(log.contains("social: visibility hidden"));
}

}  // namespace
