#pragma once

// The social SDK: started once with a completion callback and a visibility callback that learns
// whether the game is shown. The local SDK completes on the next frame and reports the window's
// focus: shown when it gains focus, hidden when it loses it. Callbacks run on the main thread.

#include <functional>
#include <memory>

namespace platform {

class SocialSdk {
public:
    using Completion = std::function<void()>;
    using Visibility = std::function<void(bool shown)>;

    virtual ~SocialSdk() = default;
    virtual void initialize(Completion done, Visibility visibility) = 0;
    // The window gained (true) or lost (false) the focus.
    virtual void windowFocusChanged(bool shown) = 0;
};

class LocalSocial : public SocialSdk {
public:
    void initialize(Completion done, Visibility visibility) override;
    void windowFocusChanged(bool shown) override;

private:
    Visibility visibility_;
};

class LoggingSocial : public SocialSdk {
public:
    explicit LoggingSocial(std::unique_ptr<SocialSdk> inner) : inner_(std::move(inner)) {}
    void initialize(Completion done, Visibility visibility) override;
    void windowFocusChanged(bool shown) override;

private:
    std::unique_ptr<SocialSdk> inner_;
};

// Keeps the callbacks for the test to fire.
class FakeSocial : public SocialSdk {
public:
    void initialize(Completion done, Visibility visibility) override {
        ++initializeCount;
        this->done = std::move(done);
        this->visibility = std::move(visibility);
    }
    void windowFocusChanged(bool shown) override {
        if (visibility) visibility(shown);
    }

    int initializeCount = 0;
    Completion done;
    Visibility visibility;
};

}  // namespace platform
