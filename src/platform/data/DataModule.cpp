// The data module: content, saved progress and the device settings for every run. It starts the
// preference store, commits it at the end of every frame and at quit, loads the first scene, runs
// --validate, and lists every preference in the run report.

#include "platform/app/App.h"
#include "platform/app/Module.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Validator.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/system/Culture.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"
#include "platform/system/Platform.h"
#include "platform/time/FrameLoop.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace platform {

namespace {

// Runs as a static initialiser; the bool exists just to give the lambda something to initialise.
[[maybe_unused]] const bool g_options = [] {
    CommandLine::declareOption({"--culture", "NAME", "date and number conventions, e.g. en-US or de-DE"});
    CommandLine::declareOption(
        {"--now", "TIME", "the local date and time at start, e.g. 2024-06-15T12:00:00"});
    return true;
}();

class DataModule final : public Module {
public:
    const char* name() const override { return "data"; }
    int order() const override { return 10; }

    // Each failing step leaves its reason in error and returns false, which skips the steps after
    // it. The preference store is opened last, once the options and the build list have been
    // accepted.
    bool start(AppContext& context, std::string& error) override {
        const CommandLine& options = context.options;
        Files::setDataDir(context.dataDir);
        if (!Platform::configure(options, !context.headless, error)) return false;
        if (options.has("--culture") && !Culture::setCurrent(options.value("--culture"))) {
            error = "--culture: no culture " + options.value("--culture");
            return false;
        }
        if (options.has("--now")) {
            auto at = DateTime::parseIso(options.value("--now"));
            if (!at) {
                error = "--now takes a time like 2024-06-15T12:00:00, not \"" + options.value("--now") + "\"";
                return false;
            }
            DateTime::pinNow(*at);
            // Remembered so that stop() lifts the pin only when this module set it.
            pinned_ = true;
        }
        Resources::instance().setRoot(context.assetsDir);
        // A validating run leaves here with no build list loaded, no preference store opened and
        // commitHook_ still 0.
        if (options.validate()) return true;  // the validator reports the build list itself

        Problems problems;
        if (!SceneManager::instance().loadBuildList(Files::join(context.assetsDir, "Scenes.json"),
                                                    problems)) {
            error = "the scene build list has errors:\n" + ProblemsText(problems);
            return false;
        }
        PrefStore::instance().open(Files::join(context.dataDir, "prefs.db"));
        commitHook_ = FrameLoop::instance().addHook(
            FramePhase::EndOfFrame, [] { PrefStore::instance().commit(); }, 100);
        return true;
    }

    // An empty result means the run goes on as usual. Otherwise the number reports the outcome: 0
    // when the validator found no problems, 1 when it found at least one.
    std::optional<int> runInstead(AppContext& context) override {
        if (!context.options.validate()) return std::nullopt;
        Validator::Result result = Validator::run(context.assetsDir);
        for (const Problem& p : result.problems)
            std::printf("%s\n", p.text().c_str());
        std::printf("checked %d file%s under %s: %zu problem%s\n", result.files, result.files == 1 ? "" : "s",
                    context.assetsDir.c_str(), result.problems.size(),
                    result.problems.size() == 1 ? "" : "s");
        std::fflush(stdout);
        return result.problems.empty() ? 0 : 1;
    }

    // A scene named with --scene wins; without one, entry 0 of the build list opens. An empty
    // build list is no error, but a scene that fails to load is.
    bool begin(AppContext& context, std::string& error) override {
        SceneManager& scenes = SceneManager::instance();
        Problems problems;
        const std::string wanted = context.options.value("--scene");
        if (!wanted.empty()) {
            if (scenes.loadNow(wanted, problems)) return true;
        } else if (scenes.sceneCount() > 0) {
            if (scenes.loadNow(0, problems)) return true;
        } else {
            return true;  // nothing to open: the empty scene runs
        }
        // pathOf(0) can be dereferenced because an empty name gets this far only when sceneCount()
        // is above 0.
        error = "cannot open scene " + (wanted.empty() ? *scenes.pathOf(0) : wanted) + ":\n" +
                ProblemsText(problems);
        // The problem list may end in a line break; one is dropped so the message ends with its
        // text.
        if (!error.empty() && error.back() == '\n') error.pop_back();
        return false;
    }

    // The commit hook goes first, so no frame can commit to the store after it is closed. The
    // tests on commitHook_ and pinned_ cover a start() that returned before setting them, and
    // clearing both lets a later start() begin afresh.
    void stop() override {
        if (commitHook_) FrameLoop::instance().removeHook(commitHook_);
        commitHook_ = 0;
        SceneManager::instance().cancelAll();
        PrefStore::instance().close();
        PrefStore::instance().reset();
        Platform::reapChildren();
        if (pinned_) DateTime::pinNow(std::nullopt);
        pinned_ = false;
    }

    // Indexing creates the "prefs" entry when the report has none, and the store writes straight
    // into it.
    void report(nlohmann::json& report) override { PrefStore::instance().dump(report["prefs"]); }

private:
    FrameLoop::HookId commitHook_ = 0;
    bool pinned_ = false;
};

}  // namespace

ORBIT_MODULE(DataModule)

}  // namespace platform
