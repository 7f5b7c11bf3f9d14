// The shipped game, headless: notifications on screen and in the run report, and the social
// start-up of the game scene.

#include "scenarios/GameRun.h"

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::HasSubstr;
using testing_support::RunGame;

namespace {

// Turns a JSON array of strings into a plain vector that gmock's container matchers and EXPECT_EQ
// can work on. The report is const, so the member has to exist: indexing cannot add it here. An
// element that is not a string throws.
std::vector<std::string> Texts(const nlohmann::json& report, const char* member) {
    std::vector<std::string> texts;
    for (const auto& t : report[member])
        texts.push_back(t.get<std::string>());
    return texts;
}

TEST(NotificationScenario, ANotificationKeptAliveIsInTheReportWithItsMarker) {
    auto run =
        RunGame({"--seconds", "10", "--notify", "STUCK@GameplayWorld/MelonDock/ProductionSide/Blender"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Comparing the full list also rules out duplicates: after about five seconds of the game
    // scene the text must still be there, and just once.
    EXPECT_EQ(Texts(run.report, "notifications"), (std::vector<std::string>{"STUCK"}));
    EXPECT_EQ(run.report["components"]["NotificationUi"], 1) << "one panel for the whole run";
    EXPECT_EQ(run.report["components"]["NotificationWorld"], 1);

    auto quiet = RunGame({"--seconds", "6"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_TRUE(quiet.report["notifications"].empty());
}

TEST(NotificationScenario, BadNotifyOrServicesOptionsStopTheRunWithTheReason) {
    // In turn: a well-formed option whose path finds nothing, one without the @ that separates
    // text from path, and a service name outside the accepted three.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--notify", "STUCK@GameplayWorld/Nowhere"}, "no object at GameplayWorld/Nowhere"},
        {{"--notify", "STUCK"}, "--notify needs TEXT@PATH"},
        {{"--services", "cloud"}, "--services takes local, logging or fake"},
    };
    for (const auto& [args, message] : cases) {
        // The time limit makes a run that wrongly accepts the option end by itself, so the exit
        // code check fails instead of the test hanging.
        std::vector<std::string> all = {"--seconds", "6"};
        all.insert(all.end(), args.begin(), args.end());
        auto run = RunGame(all);
        EXPECT_EQ(run.exitCode, 1) << message;
        EXPECT_THAT(run.output, HasSubstr(message));
    }
}

TEST(NotificationScenario, TheGameSceneStartsTheSocialSdk) {
    auto run = RunGame({"--seconds", "6"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Contains with a plain string needs a log entry that is exactly this text; a longer line that
    // merely includes it does not count.
    EXPECT_THAT(Texts(run.report, "log"), Contains("Success"));
    // With the logging services the calls themselves show up in the log, each prefixed with its
    // service, so both the social and the analytics start-up can be checked.
    auto traced = RunGame({"--seconds", "6", "--services", "logging"});
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    EXPECT_THAT(Texts(traced.report, "log"), Contains("social: initialize"));
    EXPECT_THAT(Texts(traced.report, "log"), Contains("analytics: initialize"));
}

}  // namespace
