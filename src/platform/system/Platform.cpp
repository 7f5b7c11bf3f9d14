/*
 * Holds the pretended device settings, opens web addresses and starts other programs. configure()
 * builds the settings from the command line. openUrl() checks an address and passes it to the
 * current UrlOpener; the system one hands it to launch() if the settings allow. launch() records
 * each child it starts, and reapChildren(), run at the start of the next launch, collects those
 * that have ended so they don't stay behind as zombies.
 */
#include "platform/system/Platform.h"

#include "platform/app/CommandLine.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

[[maybe_unused]] const bool g_options = [] {
    CommandLine::declareOption({"--platform", "NAME", "pretend to run on this platform: iphone or other"});
    CommandLine::declareOption({"--handheld", "", "pretend the device is a handheld"});
    CommandLine::declareOption({"--editor", "", "pretend to run inside the editor"});
    return true;
}();

Platform::Settings& CurrentSettings() {
    static Platform::Settings settings;
    return settings;
}

std::unique_ptr<UrlOpener>& Opener() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
    return opener;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

const Platform::Settings& Platform::settings() {
    return CurrentSettings();
}

void Platform::setSettings(const Settings& settings) {
    CurrentSettings() = settings;
}

bool Platform::configure(const CommandLine& options, bool windowed, std::string& error) {
    // Filled apart from the current settings, so a wrong --platform value leaves those unchanged.
    Settings s;
    const std::string name = options.value("--platform", "other");
    if (name == "iphone") {
        s.iPhone = true;
        s.handheld = true;
    } else if (name != "other") {
        error = "--platform takes iphone or other, not \"" + name + "\"";
        return false;
    }
    if (options.has("--handheld")) s.handheld = true;
    s.editor = options.has("--editor");
    // An iPhone also counts as handheld, so either option keeps SystemUrlOpener from launching
    // anything, as does running without a window.
    s.launchesUrls = windowed && !s.handheld;
    setSettings(s);
    return true;
}

bool Platform::isOpenableUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;  // no host
    // Spaces, quotes and control characters never appear in a well-formed address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\';
    });
}

void Platform::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    Opener() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
}

UrlOpener& Platform::urlOpener() {
    return *Opener();
}

bool SystemUrlOpener::open(const std::string& url) {
    // Reports success although nothing is started, so callers go on as if the address had been
    // opened.
    if (!Platform::settings().launchesUrls) return true;
    std::string error;
    // Success here means that xdg-open was started; its exit status is not looked at.
    if (!Platform::launch({"xdg-open", url}, error)) {
        Log::error("cannot open " + url + ": " + error);
        return false;
    }
    return true;
}

bool LoggingUrlOpener::open(const std::string& url) {
    const bool opened = inner_->open(url);
    Log::info("url opener: " + url + (opened ? " opened" : " not opened"));
    return opened;
}

bool Platform::openUrl(std::string_view url) {
    const std::string address(url);
    if (!isOpenableUrl(address)) {
        Log::error("refusing to open \"" + address + "\": only http and https addresses are opened");
        return false;
    }
    Log::info("open URL: " + address);
    return Opener()->open(address);
}

bool Platform::launch(const std::vector<std::string>& argv, std::string& error, int* pid) {
    reapChildren();
    if (argv.empty()) {
        error = "nothing to start";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The array must end in null. The other pointers refer to the strings in `argv`, which outlive
    // the spawn call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its standard streams, the child neither reads the game's input nor mixes
    // its output into the game's.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp() looks the program up in PATH and returns the error number itself, so `rc` and
    // not errno goes to strerror().
    const int rc = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    Children().push_back(child);
    if (pid) *pid = child;
    return true;
}

void Platform::reapChildren() {
    auto& children = Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t p) {
                                      int status = 0;
                                      // 0 means the child is still running, so it stays in the
                                      // list. Its pid means it has ended and is now collected, and
                                      // -1 that the wait failed; both take it off the list.
                                      return waitpid(p, &status, WNOHANG) != 0;
                                  }),
                   children.end());
}

}  // namespace platform
