// The local ad network: every answer comes through the main-thread queue, ads are used up by
// showing them, and loads can be made to fail.

#include "support/EngineFixture.h"

#include "platform/sdk/AdNetwork.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

class AdNetworkTest : public testing_support::EngineFixture {};

// The answer is queued during load and delivered by the next step, so results is still empty right
// after the call while exactly one task is pending. Only the loaded format becomes ready; the
// interstitial slot stays empty.
TEST_F(AdNetworkTest, ALoadAnswersOnTheMainThreadInTheNextFrame) {
    LocalAdNetwork ads;
    std::vector<AdLoadResult> results;
    ads.load(AdFormat::Rewarded, "Rewarded_Test", {{"game"}},
             [&](const AdLoadResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(FrameLoop::instance().mainThread().pending(), 1u);
    step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].loaded);
    EXPECT_THAT(results[0].text, ::testing::HasSubstr("Rewarded_Test"));
    EXPECT_TRUE(ads.isReady(AdFormat::Rewarded));
    EXPECT_FALSE(ads.isReady(AdFormat::Interstitial));
}

TEST_F(AdNetworkTest, FailedLoadsLeaveTheFormatEmpty) {
    LocalAdNetwork ads;
    // The flag stays on for both cases, yet the empty unit still reports its own error. A missing
    // identifier therefore takes precedence over the forced failure.
    ads.failLoads = true;
    const std::pair<std::string, std::string> cases[] = {{"Interstitial_Test", "No ad loaded"},
                                                         {"", "no unit identifier"}};
    for (const auto& [unit, error] : cases) {
        // Starts out as loaded, so a callback that never ran would leave true behind and fail the
        // check below.
        AdLoadResult result{true, {}};
        ads.load(AdFormat::Interstitial, unit, {}, [&](const AdLoadResult& r) { result = r; });
        step();
        EXPECT_FALSE(result.loaded) << unit;
        EXPECT_EQ(result.text, error);
        EXPECT_FALSE(ads.isReady(AdFormat::Interstitial));
    }
}

TEST_F(AdNetworkTest, ARewardedAdPaysOnceAndIsUsedUp) {
    LocalAdNetwork ads;
    // No callback is given and no step follows before the show, so showing doesn't depend on the
    // load's answer having been delivered first.
    ads.load(AdFormat::Rewarded, "Rewarded_Test", {}, {});
    std::vector<std::string> events;
    AdShowCallbacks callbacks;
    callbacks.opened = [&] { events.push_back("opened"); };
    callbacks.rewarded = [&](const std::string& type, double amount) {
        // The cast to int makes an amount of 1.0 read as "1" instead of "1.000000", which the
        // expected event text relies on.
        events.push_back("rewarded " + type + " " + std::to_string(int(amount)));
    };
    callbacks.closed = [&] { events.push_back("closed"); };
    callbacks.failedToOpen = [&](const std::string& e) { events.push_back("failed " + e); };
    ads.show(AdFormat::Rewarded, callbacks);
    EXPECT_TRUE(events.empty()) << "callbacks wait for the main-thread queue";
    // The ad already counts as spent here, before any show callback has run, so a second show
    // can't reuse it.
    EXPECT_FALSE(ads.isReady(AdFormat::Rewarded));
    step();
    // One step delivers the whole sequence, with the reward between opening and closing.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded Reward 1", "closed"}));
    events.clear();
    // Without a new load the second show reports only the failure: no opened, no reward and no
    // closed.
    ads.show(AdFormat::Rewarded, callbacks);
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"failed the ad is not loaded"}));
}

TEST_F(AdNetworkTest, AnInterstitialPaysNothingAndADestroyedAdCannotShow) {
    LocalAdNetwork ads;
    ads.load(AdFormat::Interstitial, "Interstitial_Test", {}, {});
    ads.load(AdFormat::Banner, "Banner_Test", {}, {}, 1);
    bool rewarded = false, closed = false;
    AdShowCallbacks callbacks;
    callbacks.rewarded = [&](const std::string&, double) { rewarded = true; };
    // Seeing closed run proves that the callbacks were delivered, so the missing reward is a real
    // result and not just an unprocessed queue.
    callbacks.closed = [&] { closed = true; };
    ads.show(AdFormat::Interstitial, callbacks);
    step();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
    ads.show(AdFormat::Banner, {});
    EXPECT_TRUE(ads.isReady(AdFormat::Banner)) << "a banner stays up while shown";
    // Destroying takes effect at once, with no step needed before the format stops being ready.
    ads.destroy(AdFormat::Banner);
    EXPECT_FALSE(ads.isReady(AdFormat::Banner));
}

TEST_F(AdNetworkTest, TheLoggingNetworkTracesLoadsAndTheirAnswers) {
    LoggingAdNetwork ads(std::make_unique<LocalAdNetwork>());
    // The capture has to exist before the load and last through the step, because one line is
    // written for the request and another when the answer arrives.
    Log::Capture log;
    bool loaded = false;
    ads.load(AdFormat::RewardedInterstitial, "Unit_Test", {},
             [&](const AdLoadResult& r) { loaded = r.loaded; });
    step();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(ads.isReady(AdFormat::RewardedInterstitial));
    EXPECT_TRUE(log.contains("ads: load rewarded interstitial Unit_Test"));
    EXPECT_TRUE(
        log.contains("ads: rewarded interstitial loaded: local rewarded interstitial ad for Unit_Test"));
}

}  // namespace
