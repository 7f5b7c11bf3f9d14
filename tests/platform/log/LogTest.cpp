// The log's kept lines: the last ones in order, oldest first, across the turn of the ring and a
// clearing; and once full, new lines take the places and text room of the oldest.

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Log;
using platform::LogLevel;

namespace {

// The log is shared by the whole program, so it is emptied both before and after a test: lines
// left by other tests would shift the counts and indices checked here. The echo is off only while
// a test runs.
class KeptLines : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
    }
    void TearDown() override {
        Log::clearRecent();
        Log::setEcho(true);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const Log::Line& line : Log::recent())
            texts.push_back(line.text);
        return texts;
    }
};

TEST_F(KeptLines, TheLastLinesAreKeptOldestFirstAcrossTheTurnOfTheRingAndAClearing) {
    // With n places and n + 50 lines written, the first 50 are overwritten, so place i of the kept
    // lines holds line i + 50.
    const size_t n = Log::kKeptLines;
    for (size_t i = 0; i < n + 50; ++i)
        Log::write(i % 2 ? LogLevel::Error : LogLevel::Info, "line " + std::to_string(i));
    std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(texts[i], "line " + std::to_string(i + 50)) << i;
    EXPECT_EQ(Log::recent().front().text, "line 50");
    EXPECT_EQ(Log::recent().back().text, "line " + std::to_string(n + 49));
    // The last index is n + 49, which is odd only while kKeptLines is even; with an odd count the
    // last line would be an Info.
    EXPECT_EQ(Log::recent().back().level, LogLevel::Error);

    Log::clearRecent();
    EXPECT_TRUE(Log::recent().empty());
    for (const char* text : {"a", "b", "c"})
        Log::info(text);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
    // Three lines and then n more make n + 3, so exactly a, b and c have to go.
    for (size_t i = 0; i < n; ++i)
        Log::info("after " + std::to_string(i));
    texts = Texts();
    ASSERT_EQ(texts.size(), n);
    EXPECT_EQ(texts.front(), "after 0") << "a, b and c were the oldest";
    EXPECT_EQ(texts.back(), "after " + std::to_string(n - 1));
}

TEST_F(KeptLines, OnceFullANewLineTakesTheOldestPlaceAndItsTextRoom) {
    // 64 characters outgrow the usual small-string buffers, so data() points at a separate
    // allocation whose reuse can be seen.
    const std::string longLine(64, 'x');
    for (size_t i = 0; i < Log::kKeptLines; ++i)
        Log::info(longLine);
    std::vector<const char*> rooms;
    for (const Log::Line& line : Log::recent())
        rooms.push_back(line.text.data());
    const Log::Line* oldest = &Log::recent().front();
    // 40 characters fit in the room of 64.
    Log::info(std::string(40, 'y'));
    EXPECT_EQ(&Log::recent().back(), oldest) << "the oldest place took the new line";
    EXPECT_EQ(Log::recent().back().text.data(), rooms.front()) << "in the room of the old text";
    EXPECT_EQ(Log::recent().back().text, std::string(40, 'y'));
    EXPECT_EQ(Log::recent().front().text.data(), rooms[1]);
}

}  // namespace
