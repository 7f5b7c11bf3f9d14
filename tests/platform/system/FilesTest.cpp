/*
 * Exercises the file helpers against real folders under the system's temporary directory. The
 * fixture only picks and clears a path, leaving it uncreated, so tests can check behaviour on a
 * missing folder before making one. Success is checked by reading the data back, and failure by
 * the return value together with the error text. The path joining tests touch no disk and need no
 * fixture.
 */
#include "platform/system/Files.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = (std::filesystem::temp_directory_path() /
                ("orbit-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string root;
};

TEST_F(FilesTest, CreatesNestedFoldersAndWritesBytesWhole) {
    const std::string dir = Files::join(root, "Screenshots/Default");
    EXPECT_FALSE(Files::directoryExists(dir));
    ASSERT_TRUE(Files::createDirectory(dir));
    EXPECT_TRUE(Files::directoryExists(dir));
    EXPECT_TRUE(Files::createDirectory(dir)) << "an existing folder is fine";

    const std::string file = Files::join(dir, "shot.png");
    // The zero byte would cut the data to four bytes if it were handled as a C string, so the
    // comparison below passes the full size of six.
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G', 0, 0xff};
    ASSERT_TRUE(Files::writeBytes(file, bytes));
    EXPECT_EQ(Files::readText(file), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    ASSERT_TRUE(Files::writeText(file, "second"));
    EXPECT_EQ(Files::readText(file), "second");
    // Both writes must leave only the target behind, so any temporary file used on the way has to
    // be gone by the time they return.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST_F(FilesTest, FailuresSayWhy) {
    std::string error;
    // Nothing has created the root yet, so this also shows that writing a file doesn't make its
    // missing parent folders.
    EXPECT_FALSE(Files::writeText(Files::join(root, "missing/folder/a.txt"), "x", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
    EXPECT_FALSE(Files::readText(Files::join(root, "nothing.txt"), &error));
    EXPECT_THAT(error, ::testing::HasSubstr("no file"));
    ASSERT_TRUE(Files::createDirectory(root));
    ASSERT_TRUE(Files::writeText(Files::join(root, "plain"), "x"));
    // "plain" is a regular file, so no folder can be created beneath it.
    EXPECT_FALSE(Files::createDirectory(Files::join(root, "plain/sub"), &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot create the folder"));
}

TEST(FilesJoin, JoinsWithOneSlash) {
    EXPECT_EQ(Files::join("a", "b"), "a/b");
    EXPECT_EQ(Files::join("a/", "b"), "a/b");
    EXPECT_EQ(Files::join("", "b"), "b");
    // An absolute second path replaces the first instead of being appended to it.
    EXPECT_EQ(Files::join("a", "/abs"), "/abs");
}

}  // namespace
