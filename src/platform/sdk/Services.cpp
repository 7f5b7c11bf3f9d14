/*
 * Holds the one analytics, social and ad service in use and swaps them as a set or one at a time.
 * SdkModule turns the option's word into a mode with ServiceModeNamed() and passes it to
 * install(), which hands three new objects to the setters here and two to Haptics and Platform.
 * Replacing one of the three destroys the old object, so references from the getters must not be
 * kept across install() or a setter.
 */
#include "platform/sdk/Services.h"

#include "platform/input/Haptics.h"
#include "platform/system/Platform.h"

namespace platform {

namespace {

// Starts out with local services, so the getters work before install() has run.
struct Current {
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<LocalAnalytics>();
    std::unique_ptr<SocialSdk> social = std::make_unique<LocalSocial>();
    std::unique_ptr<AdNetwork> ads = std::make_unique<LocalAdNetwork>();
};

Current& State() {
    static Current current;
    return current;
}

}  // namespace

// The match is exact and case-sensitive: "Logging" gives none, which SdkModule::start() reports as
// an error.
std::optional<ServiceMode> ServiceModeNamed(std::string_view name) {
    if (name == "local") return ServiceMode::Local;
    if (name == "logging") return ServiceMode::Logging;
    if (name == "fake") return ServiceMode::Fake;
    return std::nullopt;
}

void Services::install(ServiceMode mode) {
    switch (mode) {
        case ServiceMode::Local:
            setAnalytics(std::make_unique<LocalAnalytics>());
            setSocial(std::make_unique<LocalSocial>());
            setAds(std::make_unique<LocalAdNetwork>());
            Haptics::setDevice(std::make_unique<DeviceHaptics>());
            Platform::setUrlOpener(std::make_unique<SystemUrlOpener>());
            break;
        case ServiceMode::Logging:
            // Each logging object is given ownership of a fresh local one, so nothing else holds
            // the inner object.
            setAnalytics(std::make_unique<LoggingAnalytics>(std::make_unique<LocalAnalytics>()));
            setSocial(std::make_unique<LoggingSocial>(std::make_unique<LocalSocial>()));
            setAds(std::make_unique<LoggingAdNetwork>(std::make_unique<LocalAdNetwork>()));
            Haptics::setDevice(std::make_unique<LoggingHaptics>(std::make_unique<DeviceHaptics>()));
            Platform::setUrlOpener(std::make_unique<LoggingUrlOpener>(std::make_unique<SystemUrlOpener>()));
            break;
        case ServiceMode::Fake:
            setAnalytics(std::make_unique<FakeAnalytics>());
            setSocial(std::make_unique<FakeSocial>());
            setAds(std::make_unique<FakeAdNetwork>());
            Haptics::setDevice(std::make_unique<FakeHaptics>());
            Platform::setUrlOpener(std::make_unique<FakeUrlOpener>());
            break;
    }
}

AnalyticsService& Services::analytics() {
    return *State().analytics;
}

SocialSdk& Services::social() {
    return *State().social;
}

AdNetwork& Services::ads() {
    return *State().ads;
}

// Null puts in a fresh local service instead of emptying the slot, because analytics()
// dereferences it; setSocial() and setAds() keep the same rule.
void Services::setAnalytics(std::unique_ptr<AnalyticsService> service) {
    State().analytics = service ? std::move(service) : std::make_unique<LocalAnalytics>();
}

void Services::setSocial(std::unique_ptr<SocialSdk> service) {
    State().social = service ? std::move(service) : std::make_unique<LocalSocial>();
}

void Services::setAds(std::unique_ptr<AdNetwork> service) {
    State().ads = service ? std::move(service) : std::make_unique<LocalAdNetwork>();
}

}  // namespace platform
