/*
 * Checks how the arguments of a run are parsed, which values are refused and with what words.
 * CommandLine::parse returns an empty optional on failure and puts the reason in the error string,
 * so each case starts with a fresh string. Messages repeat the user's text through
 * CommandLine::echo, which is tested separately for its quoting and shortening. The last test
 * covers the positional formatting of the log.
 */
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
    // The last row is an option of a million characters: the message must still show how it
    // begins, yet stay under 200 bytes.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a number"},
        {{"--screenshot", "a.png"}, "--screenshot and --at go together"},
        {{"--" + std::string(1'000'000, 'x')}, "unknown option \"--xxx"},
    };
    for (auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error));
        EXPECT_THAT(error, ::testing::HasSubstr(message));
        EXPECT_LT(error.size(), 200u) << "a long argument is cut short";
    }
}

TEST(CommandLineTest, KeepsNumbersWithinTheirBounds) {
    const char* seconds = "--seconds needs a number of seconds above 0 and up to 86400, not ";
    const char* at = "--at needs a number of seconds from 0 to 86400, not ";
    const char* seed = "--seed needs a whole number from 0 to 2^53, not ";
    struct Case {
        std::string option, value;
        const char* refusal;  // null: taken
    };
    // Rows sit on and just past each bound. Zero seconds is refused for a run but accepted for
    // --at, which may name the very start. nan has a row of its own because it compares false with
    // everything, so a check that only looks for too small or too large would let it in.
    const Case cases[] = {
        {"--seconds", "0.5", nullptr},
        {"--seconds", "86400", nullptr},
        {"--seconds", "0", seconds},
        {"--seconds", "-1", seconds},
        {"--seconds", "86400.5", seconds},
        {"--seconds", "1e30", seconds},
        {"--seconds", "inf", seconds},
        {"--seconds", "nan", seconds},
        {"--at", "0", nullptr},
        {"--at", "86400", nullptr},
        {"--at", "-0.5", at},
        {"--at", "1e999", at},
        {"--seed", "0", nullptr},
        {"--seed", "9007199254740992", nullptr},
        {"--seed", "9007199254740993", nullptr},  // reads as 2^53: a double cannot tell them apart
        {"--seed", "-3", seed},
        {"--seed", "1.5", seed},
        {"--seed", "1e300", seed},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.option, c.value};
        // --at is refused without --screenshot, so the pair is completed here; otherwise that
        // error would hide the one about the number.
        if (c.option == "--at") args.insert(args.end(), {"--screenshot", "shot.png"});
        std::string error;
        const bool taken = CommandLine::parse(args, error).has_value();
        EXPECT_EQ(taken, c.refusal == nullptr) << c.option << " " << c.value << ": " << error;
        if (c.refusal) {
            // The whole message is compared, with the value quoted as typed: "-1" is reported as
            // "-1", not as a parsed number.
            EXPECT_EQ(error, c.refusal + ("\"" + c.value + "\"")) << c.option << " " << c.value;
        }
    }
}

TEST(CommandLineTest, EchoesUserTextCutShortOnACharacterBoundary) {
    EXPECT_EQ(CommandLine::echo("short"), "\"short\"");
    EXPECT_EQ(CommandLine::echo("it's", '\''), "'it's'");
    // The single-byte "a" shifts the two-byte characters to odd offsets, so a cut at an even
    // offset would split one. The text is 1 + 100 * 2 = 201 bytes; the expected part keeps 1 + 29
    // * 2 = 59, since one more character would end at byte 61.
    std::string accents = "a";
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";  // two bytes each
    std::string cut = "\"a";
    for (int i = 0; i < 29; ++i)
        cut += "\xC3\xA9";
    EXPECT_EQ(CommandLine::echo(accents), cut + "...\" (201 bytes)");
}

TEST(LogTest, FormatsPositionalArguments) {
    EXPECT_EQ(Log::Format("Rewarded ad paid {0} {1}.", 120, "USD"), "Rewarded ad paid 120 USD.");
    // Arguments may come in any order, and an index without an argument, here {5}, leaves nothing
    // in its place.
    EXPECT_EQ(Log::Format("{1}-{0}-{5}", "a", "b"), "b-a-");
    // The capture has to exist before the line is logged, as it is what collects it.
    Log::Capture capture;
    Log::infoFormat("Type: {0}, amount: {1}.", "coins", 5);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "Type: coins, amount: 5.");
}

}  // namespace
