/*
 * Covers how start-up options become platform settings, which addresses may be opened, and how an
 * external program is started. Address checks run against a fake opener that only records what
 * reaches it, while the launch tests start real processes. An accepted address goes from openUrl
 * to the installed opener, or by default to a program found through PATH. Settings and opener are
 * shared by the whole process, so the fixture resets both after each test.
 */
#include "platform/app/CommandLine.h"
#include "platform/log/Log.h"
#include "platform/system/Files.h"
#include "platform/system/Platform.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace platform;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void TearDown() override {
        Platform::setSettings({});
        Platform::setUrlOpener(nullptr);
    }
};

TEST_F(PlatformTest, CommandLineOverridesTheDesktopDefaults) {
    struct Case {
        std::vector<std::string> args;
        bool windowed;
        bool iPhone, handheld, editor, launches;
    };
    // An iPhone counts as handheld by itself, while "other" needs the separate flag. Naming a
    // platform turns launching off, as does running without a window; the editor keeps it on.
    const Case cases[] = {
        {{}, true, false, false, false, true},
        {{}, false, false, false, false, false},
        {{"--platform", "iphone"}, true, true, true, false, false},
        {{"--platform", "other", "--handheld"}, true, false, true, false, false},
        {{"--editor"}, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = CommandLine::parse(c.args, error);
        ASSERT_TRUE(options) << error;
        ASSERT_TRUE(Platform::configure(*options, c.windowed, error)) << error;
        EXPECT_EQ(Platform::isIPhone(), c.iPhone);
        EXPECT_EQ(Platform::isHandheld(), c.handheld);
        EXPECT_EQ(Platform::isEditor(), c.editor);
        EXPECT_EQ(Platform::settings().launchesUrls, c.launches);
    }
    std::string error;
    auto options = CommandLine::parse({"--platform", "android"}, error);
    // Parsing accepts any platform name; it is configure that refuses the unknown one and lists
    // the valid choices.
    ASSERT_TRUE(options);
    EXPECT_FALSE(Platform::configure(*options, true, error));
    EXPECT_THAT(error, ::testing::HasSubstr("iphone or other"));
}

TEST_F(PlatformTest, OnlyWebAddressesAreOpened) {
    // The scheme is matched without regard to case and a host is required. Whitespace and line
    // breaks are refused, but shell characters such as ; and $( are accepted, because the address
    // never passes through a shell.
    const std::pair<const char*, bool> cases[] = {
        {"https://apps.example.com/app/id123", true},
        {"HTTP://example.com", true},
        {"http://example.com/?q=a;b&c=$(id)", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {"", false},
    };
    auto fake = std::make_unique<FakeUrlOpener>();
    // The reference is taken before the fake is handed over. Moving the pointer doesn't move the
    // object, so the list stays readable while the fake is installed.
    const std::vector<std::string>& opened = fake->opened;
    Platform::setUrlOpener(std::move(fake));
    for (auto [url, ok] : cases) {
        // A new capture for each address starts the error count at zero, so a refusal must log
        // exactly one error and an accepted address none.
        Log::Capture log;
        EXPECT_EQ(Platform::openUrl(url), ok) << url;
        EXPECT_EQ(log.contains(std::string("open URL: ") + url), ok) << url;
        EXPECT_EQ(log.count(LogLevel::Error), ok ? 0u : 1u) << url;
    }
    // Only the three accepted addresses reached the opener; the refused ones were stopped before
    // it.
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(PlatformTest, LaunchPassesTheAddressAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orbit-opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "args.txt";
    // A stand-in opener that records how many arguments it got and what they were.
    const fs::path fake = dir / "xdg-open";
    // The script writes the argument count and then each argument on its own line. It fills a .tmp
    // file and renames it at the end, so the waiting loop below can't see a half-written result.
    ASSERT_TRUE(Files::writeText(fake.string(), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                                    out.string() + ".tmp\"\nmv \"" + out.string() +
                                                    ".tmp\" \"" + out.string() + "\"\n"));
    ::chmod(fake.c_str(), 0755);
    // The script's folder goes in front of PATH so that it is found before an installed xdg-open.
    // The old value is kept because the environment belongs to the whole process.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    Platform::setSettings({false, false, false, true});
    const std::string url = "https://example.com/?q=a;touch%20pwned&b=$(id)`id`'x'";
    EXPECT_TRUE(Platform::openUrl(url));
    ::setenv("PATH", oldPath.c_str(), 1);

    // openUrl returns without waiting for the program to finish, so the test polls for its output,
    // for at most 500 times 10 ms, or about five seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto text = Files::readText(out.string());
    ASSERT_TRUE(text) << "the opener never ran";
    // The leading 1 is the argument count: the address arrived whole, with its quotes, backticks
    // and $( ) unexpanded.
    EXPECT_EQ(*text, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    Platform::reapChildren();
    fs::remove_all(dir);
}

TEST_F(PlatformTest, LaunchReportsAProgramThatIsNotThere) {
    std::string error;
    // A program that can't be started is reported by launch itself, with its name in the error,
    // and not later through the child's exit status.
    EXPECT_FALSE(Platform::launch({"orbit-no-such-program-anywhere"}, error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot start orbit-no-such-program-anywhere"));
}

}  // namespace
