#pragma once

// Runs the shipped game headless as its own process, with a script of timed input, and reads back
// the run report: this is where the game is seen working as a whole. A run opens on the loading
// scene, whose bar lets the game scene in at 5 s of game time (its first frame is frame 301): script
// times, --seconds and --at count from the start of the run, so the game scene's first second is
// 5 to 6.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;  // what the game printed
    nlohmann::json report;
};

// `script` is the text of a --script file (empty: none). A fresh data folder is made unless
// `dataDir` names one.
GameRun RunGame(const std::vector<std::string>& args, const std::string& script = {},
                std::string dataDir = {});

// A fresh, empty folder under the test's temporary directory.
std::string FreshFolder(const std::string& name);
// A fresh folder whose preference store already holds `value` under `key`; empty if the
// store could not be written.
std::string FreshFolderWithInt(const std::string& name, const std::string& key, int value);
std::string FreshFolderWithFloat(const std::string& name, const std::string& key, float value);
// The same with several ints.
std::string FreshFolderWithInts(const std::string& name,
                                const std::vector<std::pair<std::string, int>>& values);

}  // namespace testing_support
