#pragma once

// What the game asks about the device it runs on, and handing an address to the system browser.
// Desktop defaults (another platform than iPhone, not a handheld, not in the editor); the command
// line overrides them for tests: --platform iphone, --handheld, --editor.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CommandLine;

// Hands a checked web address to the system. The system opener starts xdg-open where the settings
// allow it; the fake only keeps the addresses.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

class SystemUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

class LoggingUrlOpener : public UrlOpener {
public:
    explicit LoggingUrlOpener(std::unique_ptr<UrlOpener> inner) : inner_(std::move(inner)) {}
    bool open(const std::string& url) override;

private:
    std::unique_ptr<UrlOpener> inner_;
};

class FakeUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return succeeds;
    }
    std::vector<std::string> opened;
    bool succeeds = true;
};

class Platform {
public:
    struct Settings {
        bool iPhone = false;
        bool handheld = false;
        bool editor = false;
        // Whether openUrl may start the system's opener (desktop runs with a window).
        bool launchesUrls = false;
    };

    static bool isIPhone() { return settings().iPhone; }
    static bool isHandheld() { return settings().handheld; }
    static bool isEditor() { return settings().editor; }

    static const Settings& settings();
    static void setSettings(const Settings& settings);
    // From --platform, --handheld and --editor; false with a message for an unknown platform.
    static bool configure(const CommandLine& options, bool windowed, std::string& error);

    // Logs the address and, where allowed, opens it with xdg-open. Only http and https addresses
    // are opened; anything else is refused with an error line.
    static bool openUrl(std::string_view url);
    static bool isOpenableUrl(std::string_view url);
    // What openUrl hands an accepted address to; none restores the system opener.
    static void setUrlOpener(std::unique_ptr<UrlOpener> opener);
    static UrlOpener& urlOpener();

    // Starts a program without a shell: argv[0] is looked up on PATH and every other element reaches
    // it as one argument. Its output goes to /dev/null; finished children are reaped later.
    static bool launch(const std::vector<std::string>& argv, std::string& error, int* pid = nullptr);
    static void reapChildren();
};

}  // namespace platform
