// Reads the #include lines of every source under src/ and checks each edge between folders against
// the order in FolderOrder.h.

#include "architecture/FolderOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An unknown folder gives nullopt rather than some low rank, so callers can tell a folder without
// a place from one at the bottom.
std::optional<int> RankOf(std::string_view folder) {
    for (const auto& f : architecture::kFolderOrder)
        if (f.folder == folder) return f.rank;
    return std::nullopt;
}

bool UpwardListed(std::string_view from, std::string_view to) {
    for (const auto& e : architecture::kUpwardEdges)
        if (e.from == from && e.to == to) return true;
    return false;
}

// Every include of one folder's file into another's that the order does not allow, as
// "file:line: reason". Files directly under `root` (the program's main) may include anything.
std::vector<std::string> WrongWayIncludes(const fs::path& root) {
    std::vector<std::string> problems;
    // Captures the first path segment of a quoted include that has a slash: "core/Timer.h" gives
    // core, while <vector> and "Timer.h" do not match and are passed over.
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const fs::path relative = fs::relative(path, root);
        // A file directly under the root has a relative path of one part, such as main.cpp, and is
        // skipped; core/Ok.cpp has two parts and is checked.
        if (std::distance(relative.begin(), relative.end()) < 2) continue;
        const std::string from = relative.begin()->string();
        const bool header = path.extension() == ".h";
        const std::optional<int> fromRank = RankOf(from);
        // The engine has no rank and is let through by name. Any other folder without one is
        // reported once per file and its includes are not read, so fromRank holds a value wherever
        // it is dereferenced below.
        if (from != "platform" && !fromRank) {
            problems.push_back(relative.string() + ": folder " + from + " has no place in the folder order");
            continue;
        }
        std::ifstream in(path);
        std::string line;
        // Counting sits in the loop header, so lines left early by continue still count and the
        // reported number matches the file.
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine)) continue;
            const std::string to = m[1];
            const std::string at = relative.string() + ":" + std::to_string(number) + ": ";
            if (to == from || to == "platform") continue;
            if (from == "platform") {
                problems.push_back(at + "the engine includes the game folder " + to);
                continue;
            }
            const std::optional<int> toRank = RankOf(to);
            if (!toRank) continue;  // not a folder of src/ (a path relative to the file)
            // Equal ranks pass: customers and workers, both 5, may include each other, while
            // stations at 4 including workers at 5 goes on to the checks below.
            if (*toRank <= *fromRank) continue;
            // Headers are tested first, so a listed edge does not excuse one; the list is
            // consulted for source files alone.
            if (header)
                problems.push_back(at + "a header of " + from + " includes " + to +
                                   ", which is built later: declare the type forward instead");
            else if (!UpwardListed(from, to))
                problems.push_back(at + from + " includes " + to +
                                   ", which is built later, and the edge is "
                                   "not listed in FolderOrder.h");
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(IncludeDirection, EveryIncludeOfTheGameFollowsTheFolderOrder) {
    const std::vector<std::string> problems = WrongWayIncludes(fs::path(ORBIT_SOURCE_DIR) / "src");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Checks the table against the source tree and against itself: a folder without a rank fails, and
// so does a listed edge that no longer rises, for instance after a folder was given another rank.
TEST(IncludeDirection, TheFolderOrderCoversEveryFolderOfTheGame) {
    for (const auto& entry : fs::directory_iterator(fs::path(ORBIT_SOURCE_DIR) / "src")) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        EXPECT_TRUE(folder == "platform" || RankOf(folder)) << folder;
    }
    for (const auto& e : architecture::kUpwardEdges) {
        // An ASSERT leaves the test here, before the next line would dereference an empty rank.
        ASSERT_TRUE(RankOf(e.from) && RankOf(e.to)) << e.from << " -> " << e.to;
        EXPECT_LT(*RankOf(e.from), *RankOf(e.to)) << e.from << " -> " << e.to << " is no upward edge";
    }
}

// The checker itself, on a small tree with one include of each kind.
class PlantedTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left behind, since a stray file would change the
        // number of problems found.
        root_ = fs::path(::testing::TempDir()) / "include-order";
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the checker opens the file.
        std::ofstream(root_ / file) << text;
    }
    fs::path root_;
};

TEST_F(PlantedTree, EachWrongWayIncludeIsReportedAtItsLine) {
    write("main.cpp", "#include \"tools/Capture.h\"\n");
    write("core/Ok.cpp", "#include \"core/Ok.h\"\n#include \"platform/scene/World.h\"\n#include <vector>\n");
    write("core/Listed.cpp", "#include \"stations/Harvestable.h\"\n");
    write("stations/Down.h", "#include \"player/Stack.h\"\n#include \"workers/Peer.h\"\n");
    write("customers/Peer.cpp", "#include \"workers/UpgradeStat.h\"\n");
    write("core/Up.h", "// first\n#include \"stations/StackRemover.h\"\n");
    write("player/Up.cpp", "#include \"tutorial/PoiMan.h\"\n");
    write("platform/Engine.cpp", "#include \"core/GameManager.h\"\n");
    write("extras/Stray.cpp", "\n");
    std::vector<std::string> problems = WrongWayIncludes(root_);
    // Directory iteration has no fixed order; sorting by text gives the order the indexes below
    // rely on: core, extras, platform, player, stations.
    std::sort(problems.begin(), problems.end());
    ASSERT_EQ(problems.size(), 5u) << Joined(problems);
    EXPECT_NE(problems[0].find("core/Up.h:2: a header of core includes stations"), std::string::npos);
    EXPECT_NE(problems[1].find("extras/Stray.cpp: folder extras has no place"), std::string::npos);
    EXPECT_NE(problems[2].find("platform/Engine.cpp:1: the engine includes the game folder core"),
              std::string::npos);
    EXPECT_NE(problems[3].find("player/Up.cpp:1: player includes tutorial"), std::string::npos);
    EXPECT_NE(problems[4].find("stations/Down.h:2: a header of stations includes workers"),
              std::string::npos);
}

}  // namespace
