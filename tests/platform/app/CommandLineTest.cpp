#include "platform/app/CommandLine.h"
#include "platform/log/Log.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

TEST(CommandLineTest, ReadsTheOptionsOfARun) {
    std::string error;
    auto cl =
        CommandLine::parse({"--headless", "--seed", "9", "--seconds", "2.5", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless());
    EXPECT_EQ(cl->number("--seed"), 9.0);
    EXPECT_EQ(cl->number("--seconds"), 2.5);
    EXPECT_EQ(cl->value("--data-dir"), "/tmp/x");
    EXPECT_FALSE(cl->validate());
}

TEST(CommandLineTest, SaysWhatIsWrong) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a number"},
        {{"--screenshot", "a.png"}, "--screenshot and --at go together"},
    };
    for (auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error));
        EXPECT_THAT(error, ::testing::HasSubstr(message));
    }
}

TEST(LogTest, FormatsPositionalArguments) {
    EXPECT_EQ(Log::Format("Rewarded ad paid {0} {1}.", 120, "USD"), "Rewarded ad paid 120 USD.");
    EXPECT_EQ(Log::Format("{1}-{0}-{5}", "a", "b"), "b-a-");
    Log::Capture capture;
    Log::infoFormat("Type: {0}, amount: {1}.", "coins", 5);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "Type: coins, amount: 5.");
}

}  // namespace
