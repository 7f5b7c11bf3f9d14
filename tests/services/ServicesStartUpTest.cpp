// Analytics and the social start-up as components: what they hand the services and what they log.

#include "support/EngineFixture.h"

#include "platform/sdk/Services.h"
#include "platform/system/Files.h"
#include "services/Analytics_Man.h"
#include "services/SocialInit.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace platform;

namespace {

// Each test adds a component to a fresh object and then steps the engine, because start-up work
// runs on a step and not when the component is added. The services are fakes that record their
// calls, except in the tests that install the local ones.
class ServicesStartUpTest : public testing_support::EngineFixture {};

TEST_F(ServicesStartUpTest, AnalyticsStartsWithTheSceneAndForwardsProgressionEvents) {
    auto* fake = dynamic_cast<FakeAnalytics*>(&Services::analytics());
    ASSERT_NE(fake, nullptr);
    auto* analytics = make("GameManager")->addComponent<game::Analytics_Man>();
    EXPECT_EQ(fake->initializeCount, 0);
    step();
    EXPECT_EQ(fake->initializeCount, 1);
    analytics->Progression(2, "POI_3");
    analytics->Progression(1, "CafeUnlock_2");
    analytics->Progression(7, "BrefCase");  // not a status the service knows
    EXPECT_EQ(fake->events, (std::vector<FakeAnalytics::Event>{{ProgressionStatus::Complete, "POI_3"},
                                                               {ProgressionStatus::Start, "CafeUnlock_2"},
                                                               {ProgressionStatus::Undefined, "BrefCase"}}));
}

TEST_F(ServicesStartUpTest, AGameWhoseAnalyticsCannotWriteGoesOnUnaware) {
    // The process id in the name keeps test processes that run at the same time off each other's
    // file.
    const std::string blocked =
        (std::filesystem::temp_directory_path() / ("orbit-analytics-blocked-" + std::to_string(::getpid())))
            .string();
    ASSERT_TRUE(Files::writeText(blocked, "a file where the data folder should be"));
    Files::setDataDir(blocked);
    Services::install(ServiceMode::Local);
    auto* analytics = make("GameManager")->addComponent<game::Analytics_Man>();
    // The capture opens before the first step, so start-up and the five events are counted
    // together. One warning in total means that a failure is not reported again for each event.
    Log::Capture log;
    step();
    for (int i = 0; i < 5; ++i) {
        analytics->Progression(2, "UpgradeSpeed");
        step();
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_FALSE(analytics->isDestroyed());
    // The checks above are EXPECTs, which carry on after a failure, so the file is removed even
    // then.
    std::filesystem::remove(blocked);
}

TEST_F(ServicesStartUpTest, SocialStartUpLogsSuccessWhenDoneAndSuccessCheckOnEveryVisibilityChange) {
    auto* fake = dynamic_cast<FakeSocial*>(&Services::social());
    ASSERT_NE(fake, nullptr);
    make("Social")->addComponent<game::SocialInit>();
    Log::Capture log;
    step();
    ASSERT_EQ(fake->initializeCount, 1);
    EXPECT_TRUE(log.lines().empty()) << "nothing until the SDK answers";
    // The answer is given by hand. The two visibility calls go opposite ways and must log the same
    // line.
    fake->done();
    fake->visibility(false);
    fake->visibility(true);
    std::vector<std::string> lines;
    for (const Log::Line& line : log.lines())
        lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Success", "Success Check", "Success Check"}));
}

TEST_F(ServicesStartUpTest, WithTheLocalSdkSuccessIsLoggedOnTheFrameAfterStart) {
    Services::install(ServiceMode::Local);
    make("Social")->addComponent<game::SocialInit>();
    Log::Capture log;
    step();
    // Success is looked for before the focus change, so the later "Success Check" line cannot
    // stand in for it.
    EXPECT_FALSE(log.contains("Success"));
    step();
    EXPECT_TRUE(log.contains("Success"));
    Services::social().windowFocusChanged(false);
    EXPECT_TRUE(log.contains("Success Check"));
}

}  // namespace
