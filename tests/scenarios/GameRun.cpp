/*
 * Starts the game binary as a child process through the shell, collects what it prints and its
 * exit status, and parses the JSON report it leaves in the data folder. That folder is the only
 * state two runs share: a test gets one here, optionally seeds its preference store, and passes
 * the same path to each run that should see the earlier run's saves. Seeding has to finish, with
 * the store closed, before the game is started on the folder.
 */
#include "scenarios/GameRun.h"

#include "platform/prefs/PrefStore.h"

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same path, so a second call wipes what the first left there.
std::string FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("orbitcafe-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

namespace {
template <class Set>
std::string FreshFolderWith(const std::string& name, const Set& set) {
    const std::string dir = FreshFolder(name);
    platform::PrefStore store;
    // RunGame takes an empty path as a request for a new folder, so a test has to check for this
    // result before passing it on.
    if (!store.open(dir + "/prefs.db")) return {};
    set(store);
    store.close();
    return dir;
}
}  // namespace

std::string FreshFolderWithInt(const std::string& name, const std::string& key, int value) {
    return FreshFolderWith(name, [&](platform::PrefStore& store) { store.setInt(key, value); });
}

std::string FreshFolderWithInts(const std::string& name,
                                const std::vector<std::pair<std::string, int>>& values) {
    return FreshFolderWith(name, [&](platform::PrefStore& store) {
        for (const auto& [key, value] : values)
            store.setInt(key, value);
    });
}

std::string FreshFolderWithFloat(const std::string& name, const std::string& key, float value) {
    return FreshFolderWith(name, [&](platform::PrefStore& store) { store.setFloat(key, value); });
}

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const std::string& script, std::string dataDir) {
    if (dataDir.empty()) dataDir = FreshFolder("run");
    const std::string reportPath = dataDir + "/report.json";
    std::string command = Quote(std::string(ORBIT_BINARY_DIR) + "/orbitcafe") + " --headless --data-dir " +
                          Quote(dataDir) + " --report " + Quote(reportPath);
    if (!script.empty()) {
        const std::string scriptPath = dataDir + "/script.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the game reads it.
        std::ofstream(scriptPath) << script;
        command += " --script " + Quote(scriptPath);
    }
    for (const std::string& a : args)
        command += " " + Quote(a);
    // popen captures standard output only; joining standard error to it lets tests match error
    // messages in the output too.
    command += " 2>&1";

    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    // Reading to end of file before pclose keeps a talkative game from blocking on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int status = ::pclose(pipe);
    // An exit code exists only after a normal exit; otherwise the result is -1, the same as when
    // the pipe could not be opened.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(reportPath);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // The false turns exceptions off, so malformed text gives a discarded value instead of
        // throwing; with no report file the value stays null.
        run.report = nlohmann::json::parse(text.str(), nullptr, false);
    }
    return run;
}

}  // namespace testing_support
