/*
 * Takes the program from its argument list to its exit code. The registered modules are built and
 * sorted, the options parsed and the assets folder found, and then a context on the stack of run
 * is handed to each module as it starts. A module may then do a job in place of the frame loop;
 * otherwise all of them begin and frames run until a quit request or the time limit. The report is
 * written while the modules still live, and those that started are stopped in reverse. Failures
 * inside a frame reach the exit code through a file-level flag.
 */
#include "platform/app/App.h"

#include "platform/app/AssetsFolder.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace platform {

namespace {
// Points at a local of run, so it is null outside a run and must not be kept past one.
AppContext* g_context = nullptr;
bool g_failed = false;
}  // namespace

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

const AppContext* App::context() {
    return g_context;
}

// Nothing is unwound here: the current frame finishes, the loop sees the quit request, and run
// then turns the flag into exit code 1.
void App::fail(const std::string& message) {
    Log::error(message);
    g_failed = true;
    FrameLoop::instance().requestQuit();
}

std::string App::defaultDataDir() {
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/orbitcafe.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/orbitcafe";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/orbitcafe";
    return "./orbitcafe-data";
}

std::string App::defaultAssetsDir() {
    AssetsFolder assets = AssetsFolder::find(std::string());
    // With none found, the source tree's folder gives loaders a path to name in their errors.
    return assets.found() ? assets.dir : std::string(ORBIT_SOURCE_DIR) + "/assets";
}

int App::run(const std::vector<std::string>& args) {
    // Built before the command line is parsed, so an option declared by a factory is already known
    // to the parser.
    for (auto& factory : ModuleRegistry::instance().factories())
        modules_.push_back(factory());
    // Stable, so modules of equal order keep their registration order: orders 5, 0, 5 run as
    // second, first, third.
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });

    std::string error;
    std::optional<CommandLine> options = CommandLine::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "orbitcafe: %s\n", error.c_str());
        return 2;
    }
    if (options->help()) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }

    const AssetsFolder assets = AssetsFolder::find(options->value("--assets"));
    if (!assets.found()) {
        std::fprintf(stderr, "orbitcafe: %s\n", assets.error.c_str());
        return 1;
    }

    AppContext context{*options, true, false, {}, {}};
    context.headless = options->headless() || options->validate();
    // A windowed run is always paced to the wall clock; a headless one runs unpaced on the fixed
    // clock unless --realtime is given.
    context.realtime = !context.headless || options->realtime();
    context.dataDir = options->value("--data-dir", defaultDataDir());
    context.assetsDir = assets.dir;
    g_context = &context;
    g_failed = false;

    // Seeded before any module starts, so draws made during start follow the seed too. The parser
    // has bounded the number, so the cast is exact.
    if (auto seed = options->number("--seed")) Random::instance().seed(static_cast<uint64_t>(*seed));
    Clock& clock = Clock::instance();
    clock.reset();
    clock.setMode(context.realtime ? ClockMode::RealTime : ClockMode::Fixed);
    FrameLoop& loop = FrameLoop::instance();
    loop.reset();

    // Counts the modules whose start succeeded. If the second of three fails, this stays at 1 and
    // only the first is stopped.
    size_t started = 0;
    int exitCode = 0;
    for (; started < modules_.size(); ++started) {
        if (!modules_[started]->start(context, error)) {
            std::fprintf(stderr, "orbitcafe: %s: %s\n", modules_[started]->name(), error.c_str());
            exitCode = 1;
            break;
        }
    }

    std::optional<int> instead;
    if (exitCode == 0) {
        for (auto& m : modules_) {
            // The first module to return a value wins: later ones are not asked, none begins, and
            // the value becomes the exit code.
            if ((instead = m->runInstead(context))) break;
        }
    }
    if (exitCode == 0 && !instead) {
        for (auto& m : modules_) {
            if (!m->begin(context, error)) {
                std::fprintf(stderr, "orbitcafe: %s: %s\n", m->name(), error.c_str());
                exitCode = 1;
                break;
            }
        }
    }

    if (exitCode == 0 && !instead) {
        const std::optional<double> seconds = options->number("--seconds");
        using Wall = std::chrono::steady_clock;
        auto last = Wall::now();
        while (!loop.quitRequested()) {
            auto frameStart = Wall::now();
            double realDelta = std::chrono::duration<double>(frameStart - last).count();
            last = frameStart;
            loop.runFrame(realDelta);
            // The small margin absorbs rounding in the summed clock, which could otherwise cost an
            // extra frame.
            if (seconds && clock.time() + 1e-9 >= *seconds) break;
            if (context.realtime) {
                // Measured from the frame's start: at a target of 50, a frame that worked 12 ms
                // sleeps 8. A late frame does not sleep.
                auto budget = std::chrono::duration<double>(1.0 / clock.targetFrameRate());
                auto next = frameStart + std::chrono::duration_cast<Wall::duration>(budget);
                if (next > Wall::now()) std::this_thread::sleep_until(next);
            }
        }
        if (g_failed) exitCode = 1;
    }

    // Must come before the world is cleared and the modules stop, since the report reads both.
    const bool reported = !options->has("--report") || writeReport(options->value("--report"));
    // Scene objects and cached assets (meshes, textures, sounds) go while the modules that made
    // their GL and audio objects still run.
    World::instance().clear();
    Resources::instance().forget();
    while (started > 0)
        modules_[--started]->stop();
    // Cleared only after the last stop, so a stopping module can still read the context.
    g_context = nullptr;
    const int code = instead ? *instead : exitCode;
    // A failed report only changes a success: 0 becomes 1, while a 3 stays 3.
    return code == 0 && !reported ? 1 : code;
}

bool App::writeReport(const std::string& path) {
    nlohmann::json report;
    const Clock& clock = Clock::instance();
    report["frames"] = clock.frameCount();
    report["time"] = clock.time();
    nlohmann::json components = nlohmann::json::object();
    for (auto& [name, count] : World::instance().activeComponentCounts())
        components[name] = count;
    report["components"] = components;
    for (auto& m : modules_)
        m->report(report);
    nlohmann::json log = nlohmann::json::array();
    for (const Log::Line& line : Log::recent())
        log.push_back(line.text);
    report["log"] = log;
    std::ofstream out(path);
    out << report.dump(2) << "\n";
    // Closing flushes the buffer, so a write error such as a full disk shows in the stream's state
    // before the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "orbitcafe: cannot write the report to %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
