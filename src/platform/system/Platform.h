#pragma once

// What the game asks about the device it runs on, and handing an address to the system browser.
// Desktop defaults (another platform than iPhone, not a handheld, not in the editor); the command
// line overrides them for tests: --platform iphone, --handheld, --editor.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CommandLine;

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
    // Replaces what openUrl does with an accepted address (tests); empty restores xdg-open.
    static void setUrlOpener(std::function<bool(const std::string& url)> opener);

    // Starts a program without a shell: argv[0] is looked up on PATH and every other element reaches
    // it as one argument. Its output goes to /dev/null; finished children are reaped later.
    static bool launch(const std::vector<std::string>& argv, std::string& error, int* pid = nullptr);
    static void reapChildren();
};

}  // namespace platform
