/*
 * Pins down the exact text that the number formatters write and the way tagged text is cut into
 * coloured runs. Grouped numbers depend on the current culture, which is shared state, so those
 * tests run in a fixture that sets it and restores it. formatPlain, parseRichText and parseColor
 * are tested without that fixture. Most checks are tables of input and expected output, with the
 * input or expected text printed on failure.
 */
#include "platform/system/Culture.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RichText.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <limits>

using namespace platform;

namespace {

// Runs with a chosen culture and puts the device's back afterwards.
class NumberFormatN0 : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the culture changes, so TearDown has the right name to restore even if the
        // assertion below fails.
        saved_ = Culture::current().name;
        ASSERT_TRUE(Culture::setCurrent("en-US"));
    }
    void TearDown() override { Culture::setCurrent(saved_); }

private:
    std::string saved_;
};

TEST_F(NumberFormatN0, GroupsThousandsOfWholeNumbers) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The last row is the edge case: the magnitude of the smallest int64_t is one more than the
    // largest, so negating it before writing the digits would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {100000000, "100,000,000"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatN0(c.value), c.text) << c.value;
}

TEST_F(NumberFormatN0, RoundsFractionsHalfAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    };
    // 2.5 tells this rule from rounding to even, which would give 2. -0.4 must lose its sign along
    // with its fraction, and 999.5 must be rounded before it is grouped, or the comma would be
    // missing.
    const Case cases[] = {
        {0.4, "0"}, {0.5, "1"}, {2.5, "3"}, {-2.5, "-3"}, {-0.4, "0"}, {1234.56, "1,235"}, {999.5, "1,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatN0(c.value), c.text) << c.value;
}

TEST_F(NumberFormatN0, UsesTheDevicesSeparatorOrTheGivenOne) {
    ASSERT_TRUE(Culture::setCurrent("de-DE"));
    // The expected text is built from groupSeparator() because the German separator is taken from
    // the device; the test only insists that it is not a comma.
    EXPECT_EQ(formatN0(int64_t{1234567}),
              std::string("1") + groupSeparator() + "234" + groupSeparator() + "567");
    EXPECT_NE(groupSeparator(), ",");
    EXPECT_EQ(formatN0(int64_t{1234567}, "."), "1.234.567");
    // A separator may be longer than one byte; this one is a no-break space in UTF-8. The literal
    // is split because a hex escape takes every hex digit that follows, so \xA0 directly before
    // 234 would be read as one number.
    EXPECT_EQ(formatN0(int64_t{-1234567}, "\xC2\xA0"),
              "-1\xC2\xA0"
              "234\xC2\xA0"
              "567");
}

const Color kWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};

TEST(NumberFormatPlain, WritesTheShortestDigitsWithoutAnExponent) {
    // 0.1f must not show its binary error, yet 1e20f is written out as the whole number the float
    // really holds. Negative zero drops its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {-0.0f, "0"},
        {-7.25f, "-7.25"},
        {1000000, "1000000"},
        {1e20f, "100000002004087734272"},
        {0.0001f, "0.0001"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPlain(c.value), c.text) << c.text;
    // The smallest float still has all its digits.
    EXPECT_EQ(formatPlain(std::numeric_limits<float>::denorm_min()).substr(0, 4), "0.00");
    // Reading the text back must give the same float, which proves that no significant digit was
    // cut off after the long row of zeros.
    EXPECT_EQ(std::strtof(formatPlain(std::numeric_limits<float>::denorm_min()).c_str(), nullptr),
              std::numeric_limits<float>::denorm_min());
}

TEST(RichTextTags, SplitTheTextIntoColouredRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // The alpha byte 80 in the tag is hexadecimal, so it is 128 of 255.
    const Color halfRed{1, 0, 0, 128 / 255.0f};
    const Color blue{0, 0, 1, 1};
    // Colours nest: after y closes, z is blue again and not white, and only the second closing tag
    // returns to the base colour. A run without text is left out, so the last case yields no runs
    // at all.
    const Case cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"CARRY <color=#00ff00ff>3</color> CUPS", {{"CARRY ", kWhite}, {"3", kGreen}, {" CUPS", kWhite}}},
        {"<color=#00FF00>go</color>", {{"go", kGreen}}},
        {"<color=#ff000080>a</color>b", {{"a", halfRed}, {"b", kWhite}}},
        {"<color=blue>x<color=#00ff00>y</color>z</color>!",
         {{"x", blue}, {"y", kGreen}, {"z", blue}, {"!", kWhite}}},
        {"<COLOR=GREEN>up</COLOR>", {{"up", kGreen}}},
        // Unclosed tags colour the rest; a closing tag with nothing open stays text.
        {"a<color=#00ff00>b", {{"a", kWhite}, {"b", kGreen}}},
        {"a</color>b", {{"a</color>b", kWhite}}},
        // Tags that cannot be read are text.
        {"<color=#12>x</color>", {{"<color=#12>x</color>", kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", kWhite}}},
        {"open <color=#00ff00", {{"open <color=#00ff00", kWhite}}},
        {"<color=#00ff00></color>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRichText(c.text, kWhite), c.runs) << c.text;
}

TEST(RichTextTags, ReadColoursInEveryWrittenForm) {
    EXPECT_EQ(parseColor("#00ff00ff"), kGreen);
    // In the short form each digit is doubled: 0, f, 0 becomes 00, ff, 00. Five digits fit no form
    // and are refused below.
    EXPECT_EQ(parseColor("#0f0"), kGreen);
    EXPECT_EQ(parseColor("\"#00ff00\""), kGreen);
    EXPECT_EQ(parseColor("Green"), kGreen);
    EXPECT_EQ(parseColor("#00ff0"), std::nullopt);
    EXPECT_EQ(parseColor("#00gg00"), std::nullopt);
    EXPECT_EQ(parseColor("mauve"), std::nullopt);
    EXPECT_EQ(parseColor(""), std::nullopt);
}

}  // namespace
