// The local analytics service: one JSON line per progression event in the data folder, and a folder
// that cannot be written costs the event and one log line, nothing more.

#include "support/EngineFixture.h"
#include "support/ScratchDisk.h"

#include "platform/sdk/Analytics.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test a data folder of its own and reads back the events written there. The base
// fixture is set up first and torn down last, so the engine is available for as long as the folder
// is in use.
class AnalyticsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id and the test name keep runs in parallel, and tests within one run, out of
        // each other's folders.
        folder =
            (fs::temp_directory_path() / ("orbit-analytics-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
        // The folder is removed and not created again, so the service under test has to make it
        // when the first event is written.
        fs::remove_all(folder);
        Files::setDataDir(folder);
    }
    void TearDown() override {
        // The error code overloads keep cleanup from throwing when the folder doesn't exist. Owner
        // permissions are restored first, since a folder without write permission would refuse to
        // have its contents deleted.
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
        EngineFixture::TearDown();
    }
    // Parses the event file line by line. A missing file gives an empty list and not a failure, so
    // callers assert the size before they index into the result.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        auto text = Files::readText(Files::join(folder, LocalAnalytics::kFileName));
        if (!text) return events;
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);)
            events.push_back(nlohmann::json::parse(line));  // throws on a malformed line
        // getline accepts a last line without a newline, so the raw text is checked instead. An
        // unfinished line would run into the next event appended.
        EXPECT_TRUE(text->empty() || text->back() == '\n') << "the last event ends its line";
        return events;
    }
    std::string folder;
};

TEST_F(AnalyticsTest, AProgressionEventLandsOnceAsOneWellFormedLine) {
    LocalAnalytics analytics;
    analytics.initialize();
    // Thirty frames make the game clock read 0.5 seconds, the gameTime expected below.
    step(30);
    analytics.progression(ProgressionStatus::Complete, "CafeUnlock_1");
    // The file is read while the service is still alive, so an event must have reached the disk by
    // the time progression returns.
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"], "Complete");
    EXPECT_EQ(events[0]["name"], "CafeUnlock_1");
    EXPECT_NEAR(events[0]["gameTime"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(DateTime::parseIso(events[0]["time"].get<std::string>())) << events[0]["time"];
}

TEST_F(AnalyticsTest, EventsAppendInOrderAndNamesAreQuotedSafely) {
    LocalAnalytics analytics;
    // The second name holds a quote, a backslash and a newline. Unescaped, the newline would split
    // one event over two lines and the parser would throw. An empty name must still produce an
    // event.
    const std::pair<ProgressionStatus, std::string> sent[] = {
        {ProgressionStatus::Complete, "3_Task Complete"},
        {ProgressionStatus::Start, "quote \" back\\slash\nnewline"},
        {ProgressionStatus::Fail, ""},
        {ProgressionStatus::Undefined, "POI_END"},
    };
    for (const auto& [status, name] : sent)
        analytics.progression(status, name);
    auto events = Events();
    ASSERT_EQ(events.size(), std::size(sent));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["status"], ProgressionStatusName(sent[i].first));
        EXPECT_EQ(events[i]["name"], sent[i].second);
    }
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenDropsEventsAndSaysSoOnce) {
    // A data "folder" that is a file cannot hold anything, whoever runs the test.
    ASSERT_TRUE(Files::writeText(folder + ".file", "not a folder"));
    // The first path is a file itself, and the second lies below that file, so neither can be
    // opened as a folder or created as one.
    const std::vector<std::string> folders = {folder + ".file", folder + ".file/below"};
    for (const std::string& unwritable : folders) {
        // A new service for each path starts with its warning unused, so two dropped events must
        // give one warning each time round. The folder comes from the constructor here and not
        // from the shared data folder setting.
        LocalAnalytics analytics(unwritable);
        Log::Capture log;
        analytics.progression(ProgressionStatus::Complete, "UpgradeSpeed");
        analytics.progression(ProgressionStatus::Complete, "UpgradeCapacity");
        EXPECT_EQ(log.count(LogLevel::Warning), 1u) << unwritable;
        EXPECT_TRUE(log.contains("analytics.jsonl")) << unwritable;
        EXPECT_EQ(Files::readText(folder + ".file"), "not a folder");
    }
    // This file sits beside the test folder, not in it, so TearDown wouldn't remove it.
    fs::remove(folder + ".file");
}

TEST_F(AnalyticsTest, AReadOnlyFolderDropsTheEvent) {
    // A read-only disk binds the superuser too, where folder permissions do not.
    ASSERT_TRUE(Files::createDirectory(folder));
    // The disk is mounted over the folder, which is why the folder has to exist beforehand.
    testing_support::ScratchDisk disk(folder);
    // The checks run inside the callback, while the disk is in place. A non-empty return value is
    // the reason it couldn't be mounted, and the test is then skipped instead of failed.
    const std::string why = disk.run("size=64k,mode=0755", [&] {
        disk.remount(true);
        LocalAnalytics analytics;
        Log::Capture log;
        analytics.progression(ProgressionStatus::Complete, "BrefCase");
        analytics.progression(ProgressionStatus::Complete, "HoverBoard");
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
        EXPECT_FALSE(Files::exists(Files::join(folder, LocalAnalytics::kFileName)));
    });
    if (!why.empty()) GTEST_SKIP() << "no read-only disk can be mounted here: " << why;
}

TEST_F(AnalyticsTest, AMissingDataFolderIsMade) {
    // SetUp removed the folder itself, so three levels are missing and have to be created for the
    // first event.
    Files::setDataDir(folder + "/deeper/still");
    LocalAnalytics analytics;
    analytics.progression(ProgressionStatus::Complete, "POI_1");
    EXPECT_TRUE(Files::exists(folder + "/deeper/still/analytics.jsonl"));
}

TEST_F(AnalyticsTest, TheLoggingServiceTracesEachCallAndHandsItOn) {
    auto fake = std::make_unique<FakeAnalytics>();
    // The raw pointer is taken before ownership moves into the logging wrapper, and stays usable
    // as long as that wrapper lives.
    FakeAnalytics* inner = fake.get();
    LoggingAnalytics analytics(std::move(fake));
    Log::Capture log;
    analytics.initialize();
    analytics.progression(ProgressionStatus::Complete, "PlanetUnlock_3");
    EXPECT_EQ(inner->initializeCount, 1);
    EXPECT_EQ(inner->events,
              (std::vector<FakeAnalytics::Event>{{ProgressionStatus::Complete, "PlanetUnlock_3"}}));
    EXPECT_TRUE(log.contains("analytics: progression Complete PlanetUnlock_3"));
}

}  // namespace
