#pragma once

// The ad network: one ad of each format loaded, queried and shown by unit identifier. Every callback
// reaches the game on the main thread: the local network posts them to the main-thread queue, as an
// adapter must do with a network that answers on threads of its own. The local network serves
// placeholder ads that load on the next frame and pay at once when shown; it can be told to fail.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
const char* AdFormatName(AdFormat format);

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdLoadResult {
    bool loaded = false;
    std::string text;  // the response information when loaded, else the error
};

struct AdShowCallbacks {
    std::function<void(const std::string& type, double amount)> rewarded;  // rewarded kinds only
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const std::string& error)> failedToOpen;
    std::function<void(int64_t value, const std::string& currency)> paid;
};

class AdNetwork {
public:
    using InitDone = std::function<void()>;
    using LoadDone = std::function<void(const AdLoadResult&)>;

    virtual ~AdNetwork() = default;
    virtual void initialize(InitDone done) = 0;
    // A banner's position counts only for the banner (1 = bottom).
    virtual void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done,
                      int bannerPosition = 1) = 0;
    virtual bool isReady(AdFormat format) const = 0;
    virtual void show(AdFormat format, AdShowCallbacks callbacks) = 0;
    virtual void destroy(AdFormat format) = 0;
};

class LocalAdNetwork : public AdNetwork {
public:
    void initialize(InitDone done) override;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done,
              int bannerPosition = 1) override;
    bool isReady(AdFormat format) const override;
    void show(AdFormat format, AdShowCallbacks callbacks) override;
    void destroy(AdFormat format) override;

    // Loads fail with "No ad loaded" while set (a desktop without fill).
    bool failLoads = false;

private:
    std::array<bool, 4> ready_{};
};

class LoggingAdNetwork : public AdNetwork {
public:
    explicit LoggingAdNetwork(std::unique_ptr<AdNetwork> inner) : inner_(std::move(inner)) {}
    void initialize(InitDone done) override;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done,
              int bannerPosition = 1) override;
    bool isReady(AdFormat format) const override { return inner_->isReady(format); }
    void show(AdFormat format, AdShowCallbacks callbacks) override;
    void destroy(AdFormat format) override;

private:
    std::unique_ptr<AdNetwork> inner_;
};

// Keeps every request for the test to answer.
class FakeAdNetwork : public AdNetwork {
public:
    struct Load {
        AdFormat format;
        std::string unitId;
        AdRequest request;
        LoadDone done;
    };
    void initialize(InitDone done) override {
        ++initializeCount;
        initDone = std::move(done);
    }
    void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done,
              int /*bannerPosition*/ = 1) override {
        loads.push_back({format, unitId, request, std::move(done)});
    }
    bool isReady(AdFormat format) const override { return ready[static_cast<size_t>(format)]; }
    void show(AdFormat format, AdShowCallbacks callbacks) override {
        shows.push_back(format);
        lastShow = std::move(callbacks);
    }
    void destroy(AdFormat format) override {
        ready[static_cast<size_t>(format)] = false;
        destroyed.push_back(format);
    }

    int initializeCount = 0;
    InitDone initDone;
    std::vector<Load> loads;
    std::array<bool, 4> ready{};
    std::vector<AdFormat> shows;
    AdShowCallbacks lastShow;
    std::vector<AdFormat> destroyed;
};

}  // namespace platform
