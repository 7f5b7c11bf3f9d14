/*
 * Checks how the program picks its assets folder, using real folders in a scratch tree. Each table
 * row gives AssetsFolder::find a set of places to look, and the test compares the folder it takes,
 * or the error it reports. The order is the named folder, the environment, the share folder of an
 * installed copy, assets/ beside the program, and the sources for a program in its build folder.
 * The last test goes through App::run to show that the result decides whether the game starts.
 */
#include "platform/app/App.h"
#include "platform/app/AssetsFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace platform;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// A scratch tree holding an installed copy (P/bin, P/share/orbitcafe/assets), a copy with its
// assets beside it, a build folder and a source tree.
class AssetsLookup : public ::testing::Test {
protected:
    // The process id and test name keep tests running side by side out of each other's folders.
    // Clearing the tree first removes what a crashed run with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("orbit-assets-lookup-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // P/bin/assets exists next to the share folder on purpose: without both, the
        // installed-copy case couldn't show which of the two wins.
        for (const char* folder : {"P/bin", "P/share/orbitcafe/assets", "P/bin/assets", "copy/assets",
                                   "build", "src/assets", "named", "fromEnv"})
            fs::create_directories(root / folder);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(AssetsLookup, TakesTheFirstFolderThatExistsInItsOrder) {
    // The five values of where are, in order, the --assets folder, the environment's folder, the
    // program's path, the build folder and the source folder. An empty string means that place
    // wasn't given.
    const struct {
        const char* what;
        AssetsFolder::Where where;
        std::string expected;
    } cases[] = {
        {"--assets before everything",
         {at("named"), at("fromEnv"), at("P/bin/orbitcafe"), at("build"), at("src")},
         at("named")},
        {"the environment next",
         {"", at("fromEnv"), at("P/bin/orbitcafe"), at("build"), at("src")},
         at("fromEnv")},
        {"an installed copy: the share folder before assets/ beside it",
         {"", "", at("P/bin/orbitcafe"), at("build"), at("src")},
         at("P/share/orbitcafe/assets")},
        {"a copy with assets/ beside it",
         {"", "", at("copy/orbitcafe"), at("build"), at("src")},
         at("copy/assets")},
        {"a program in its build folder reads the sources",
         {"", "", at("build/orbitcafe"), at("build"), at("src")},
         at("src/assets")},
    };
    for (const auto& c : cases) {
        const AssetsFolder found = AssetsFolder::find(c.where);
        EXPECT_EQ(found.dir, c.expected) << c.what;
        EXPECT_TRUE(found.error.empty()) << c.what << ": " << found.error;
    }
}

TEST_F(AssetsLookup, SaysInOneLineWhyThereIsNone) {
    const struct {
        const char* what;
        AssetsFolder::Where where;
        std::vector<std::string> messages;
    } cases[] = {
        // A named folder that is missing is an error, not a reason to quietly use another.
        {"a missing --assets",
         {at("gone"), at("fromEnv"), at("P/bin/orbitcafe"), at("build"), at("src")},
         {at("gone"), "--assets", "is not a folder"}},
        {"a missing ORBITCAFE_ASSETS",
         {"", at("gone"), at("P/bin/orbitcafe"), at("build"), at("src")},
         {at("gone"), "ORBITCAFE_ASSETS"}},
        {"a --assets that is a file", {at("P/bin/orbitcafe"), "", "", "", ""}, {"is not a folder"}},
        // Moved out of its build folder, a program no longer reads the sources.
        {"a moved copy without assets",
         {"", "", at("elsewhere/orbitcafe"), at("build"), at("src")},
         {"no assets folder", at("elsewhere/assets"), "--assets DIR"}},
    };
    // A file where the named folder should be.
    fs::remove_all(root / "P/bin/orbitcafe");
    {
        // Opening for writing creates an empty file, so the path exists but is no folder. It has
        // to be there before find runs in the loop below; the table itself only holds strings.
        std::FILE* f = std::fopen(at("P/bin/orbitcafe").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    for (const auto& c : cases) {
        const AssetsFolder found = AssetsFolder::find(c.where);
        EXPECT_FALSE(found.found()) << c.what << ": took " << found.dir;
        // Only fragments are matched, so the wording may change as long as the path and the option
        // at fault are still named.
        for (const std::string& m : c.messages)
            EXPECT_THAT(found.error, HasSubstr(m)) << c.what;
        EXPECT_EQ(found.error.find('\n'), std::string::npos) << c.what;
    }
    // Row 3 is the moved copy, so a row inserted before it needs this index changed. From
    // elsewhere/orbitcafe the share folder is one level up, which gives share/orbitcafe/assets
    // under the root.
    const AssetsFolder moved = AssetsFolder::find(cases[3].where);
    EXPECT_EQ(moved.tried, (std::vector<std::string>{at("share/orbitcafe/assets"), at("elsewhere/assets")}))
        << "the share folder is tried, then assets/ beside the program, never the sources";
}

TEST_F(AssetsLookup, TheGameRefusesToStartWithoutItsAssetsAndValidatesTheFolderItFound) {
    ::testing::internal::CaptureStderr();
    // The short --seconds bounds the run in case the game does start despite the missing folder.
    EXPECT_NE(App().run({"--headless", "--seconds", "0.1", "--assets", at("gone")}), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr(at("gone")));
    // Exactly one newline means the refusal is a single finished line, with no further log output
    // around it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    ::testing::internal::CaptureStdout();
    // The exit code is left unchecked because the named folder is empty; what counts is that
    // validation reports on this folder.
    App().run({"--validate", "--data-dir", at("data"), "--assets", at("named")});
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("under " + at("named")));
}

}  // namespace
