#include "platform/sdk/AdNetwork.h"

#include "platform/log/Log.h"
#include "platform/time/FrameLoop.h"

namespace platform {

namespace {

void OnMainThread(std::function<void()> work) {
    FrameLoop::instance().mainThread().post(std::move(work));
}

bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
    }
    // Reached only by a value outside the enumerators, so callers always get a printable string.
    return "banner";
}

void LocalAdNetwork::initialize(InitDone done) {
    if (done) OnMainThread(std::move(done));
}

void LocalAdNetwork::load(AdFormat format, const std::string& unitId, const AdRequest& /*request*/,
                          LoadDone done, int /*bannerPosition*/) {
    AdLoadResult result;
    // The empty identifier is tested first, so its error text wins even while failLoads is set.
    if (unitId.empty())
        result.text = "no unit identifier";
    else if (failLoads)
        result.text = "No ad loaded";
    else {
        result.loaded = true;
        result.text = std::string("local ") + AdFormatName(format) + " ad for " + unitId;
    }
    // A failed load also clears the flag left by an earlier success: after a good Rewarded load,
    // one with an empty unitId turns ready_[2] back to false.
    ready_[static_cast<size_t>(format)] = result.loaded;
    if (done) OnMainThread([done = std::move(done), result] { done(result); });
}

bool LocalAdNetwork::isReady(AdFormat format) const {
    return ready_[static_cast<size_t>(format)];
}

void LocalAdNetwork::show(AdFormat format, AdShowCallbacks callbacks) {
    bool& ready = ready_[static_cast<size_t>(format)];
    if (!ready) {
        if (callbacks.failedToOpen)
            OnMainThread([cb = callbacks.failedToOpen] { cb("the ad is not loaded"); });
        return;
    }
    // A banner stays up; a full-screen ad is used up by showing it.
    if (format == AdFormat::Banner) return;
    // Cleared before the callbacks are queued, so a second show in the same frame takes the
    // failedToOpen path instead of paying the reward twice.
    ready = false;
    // One queued task runs all the callbacks, which fixes their order: the reward arrives before
    // closed, so a closed handler can already rely on it. Unset callbacks are skipped.
    OnMainThread([format, cb = std::move(callbacks)] {
        if (cb.opened) cb.opened();
        if (cb.paid) cb.paid(0, "USD");
        if (IsRewarded(format) && cb.rewarded) cb.rewarded("Reward", 1);
        if (cb.closed) cb.closed();
    });
}

void LocalAdNetwork::destroy(AdFormat format) {
    ready_[static_cast<size_t>(format)] = false;
}

void LoggingAdNetwork::initialize(InitDone done) {
    Log::info("ads: initialize");
    inner_->initialize(std::move(done));
}

void LoggingAdNetwork::load(AdFormat format, const std::string& unitId, const AdRequest& request,
                            LoadDone done, int bannerPosition) {
    Log::info(std::string("ads: load ") + AdFormatName(format) + " " + unitId);
    // The caller's callback is wrapped so that the outcome is logged when the inner network
    // answers, just before the caller hears of it.
    inner_->load(
        format, unitId, request,
        [format, done = std::move(done)](const AdLoadResult& result) {
            Log::info(std::string("ads: ") + AdFormatName(format) +
                      (result.loaded ? " loaded: " : " failed: ") + result.text);
            if (done) done(result);
        },
        bannerPosition);
}

void LoggingAdNetwork::show(AdFormat format, AdShowCallbacks callbacks) {
    Log::info(std::string("ads: show ") + AdFormatName(format));
    inner_->show(format, std::move(callbacks));
}

void LoggingAdNetwork::destroy(AdFormat format) {
    Log::info(std::string("ads: destroy ") + AdFormatName(format));
    inner_->destroy(format);
}

}  // namespace platform
