#pragma once

// The outside services the game talks to: analytics, the social SDK, the ad network, haptics and
// the web-address opener. One version of each is in use, chosen at start-up (--services): the local
// ones the shipped game runs on, the same wrapped in call tracing, or fakes that only record
// (what every test starts with).

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Social.h"

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace platform {

enum class ServiceMode { Local, Logging, Fake };
std::optional<ServiceMode> ServiceModeNamed(std::string_view name);

class Services {
public:
    // Replaces every service with a fresh one of that version.
    static void install(ServiceMode mode);

    static AnalyticsService& analytics();
    static SocialSdk& social();
    static AdNetwork& ads();

    // Puts a service in (tests: a fake to inspect); the pointer lives until the next replacement.
    template <class T>
    static T* use(std::unique_ptr<T> service) {
        T* raw = service.get();
        if constexpr (std::is_base_of_v<AnalyticsService, T>)
            setAnalytics(std::move(service));
        else if constexpr (std::is_base_of_v<SocialSdk, T>)
            setSocial(std::move(service));
        else
            setAds(std::move(service));
        return raw;
    }
    static void setAnalytics(std::unique_ptr<AnalyticsService> service);
    static void setSocial(std::unique_ptr<SocialSdk> service);
    static void setAds(std::unique_ptr<AdNetwork> service);
};

}  // namespace platform
