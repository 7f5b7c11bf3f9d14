// The shipped game scene with every unlock of Melon Dock bought, drawn at 720x1280 through the
// off-screen GL driver while the cafe plays on the fixed step: frames per second of the drawing
// alone (the game's own frame is not counted), with and without shadows, and the draw calls a frame
// takes.

#include "RenderStage.h"

#include "core/SavedKeys.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/Module.h"
#include "platform/app/Window.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "progression/Unlock.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kStep = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 30;  // customers seated, cups and cash on the tables

// The game as the program runs it headless (every module started, the game scene open), on an
// off-screen context of its own; a hook just before the window module's draws each frame and times
// it.
struct CafeStage : RenderStage {
    std::string dataDir;
    std::optional<CommandLine> options;
    std::unique_ptr<AppContext> context;
    std::vector<std::unique_ptr<Module>> modules;
    size_t started = 0;
    Window window;
    FrameLoop::HookId drawHook = 0;
    bool drawing = false;
    double drawSeconds = 0;  // of the last frame drawn
    bool ready = false;

    CafeStage() {
        Log::setEcho(false);
        Engine::reset();
        dataDir =
            (std::filesystem::temp_directory_path() / ("orbitcafe-bench-cafe-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        if (!seedStore()) return;

        std::string error;
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        if (!window.open(settings, error) || !Renderer::instance().start(&Window::glProcAddress, error)) {
            std::fprintf(stderr, "CafeRenderBench: %s\n", error.c_str());
            return;
        }
        options = CommandLine::parse(
            {"--headless", "--data-dir", dataDir, "--scene", "Scenes/Game", "--seed", "7"}, error);
        if (!options) {
            std::fprintf(stderr, "CafeRenderBench: %s\n", error.c_str());
            return;
        }
        context =
            std::make_unique<AppContext>(AppContext{*options, true, false, dataDir, App::defaultAssetsDir()});
        Clock::instance().reset();
        Clock::instance().setMode(ClockMode::Fixed);
        FrameLoop::instance().reset();
        for (auto& factory : ModuleRegistry::instance().factories())
            modules.push_back(factory());
        std::stable_sort(modules.begin(), modules.end(),
                         [](const auto& a, const auto& b) { return a->order() < b->order(); });
        for (; started < modules.size(); ++started)
            if (!modules[started]->start(*context, error)) {
                std::fprintf(stderr, "CafeRenderBench: %s: %s\n", modules[started]->name(), error.c_str());
                return;
            }
        for (auto& m : modules)
            if (!m->begin(*context, error)) {
                std::fprintf(stderr, "CafeRenderBench: %s: %s\n", m->name(), error.c_str());
                return;
            }
        // Just before the window module's hook, which in a headless run without a capture only
        // drops the frame's 2D lists: everything the frame submits is drawn here.
        drawHook = FrameLoop::instance().addHook(
            FramePhase::Render, [this] { draw(); }, Renderer::kRenderOrder - 1);
        run(1);
        if (!buyEverything()) return;
        run(kWarmUpSeconds);
        ready = true;
    }

    ~CafeStage() override {
        if (drawHook) FrameLoop::instance().removeHook(drawHook);
        // As the program ends a run: the scene and cached assets go while the modules that made
        // their GL and audio objects still run.
        World::instance().clear();
        Resources::instance().forget();
        while (started > 0)
            modules[--started]->stop();
        Renderer::instance().stop();
        window.close();
        Engine::reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Every task done and the tutorial over, so no level lock holds an unlock back.
    bool seedStore() const {
        PrefStore store;
        if (!store.open(dataDir + "/prefs.db")) {
            std::fprintf(stderr, "CafeRenderBench: cannot write a store under %s\n", dataDir.c_str());
            return false;
        }
        store.setInt(game::keys::ActiveTask, 99);
        store.setInt(game::keys::TasksActivated, 1);
        store.setInt(game::keys::Tutorial, 1);
        store.close();
        return true;
    }

    // Buys each unlock as its spending point would when it fills; a bought one may show more.
    bool buyEverything() {
        int bought = 0;
        for (int round = 0; round < 8; ++round) {
            int now = 0;
            for (game::Unlock* unlock : World::instance().findAll<game::Unlock>(true))
                if (!unlock->IsUnlocked()) {
                    unlock->_Unlock();
                    ++now;
                }
            run(0.5);
            if (now == 0) break;
            bought += now;
        }
        if (bought == 0) {
            std::fprintf(stderr, "CafeRenderBench: the game scene has no unlocks to buy\n");
            return false;
        }
        return true;
    }

    void run(double seconds) {
        const double end = Clock::instance().time() + seconds;
        while (Clock::instance().time() + 1e-9 < end)
            FrameLoop::instance().runFrame(kStep);
    }

    void draw() {
        if (!drawing) return;
        const auto start = std::chrono::steady_clock::now();
        Renderer::instance().renderFrame();
        gl::Finish();
        drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// One game frame per iteration; the time counted is the drawing.
void BM_FullCafeFrame(benchmark::State& state) {
    CafeStage& stage = TakeRenderStage<CafeStage>();
    if (!stage.ready) {
        state.SkipWithError("the full cafe could not be set up");
        return;
    }
    const bool sceneShadows = RenderSettings::instance().shadows;
    RenderSettings::instance().shadows = state.range(0) != 0;
    RenderSettings::instance().instancing = state.range(1) != 0;
    stage.drawing = true;
    double total = 0;
    int64_t drawCalls = 0, meshes = 0;
    for (auto _ : state) {
        FrameLoop::instance().runFrame(kStep);
        state.SetIterationTime(stage.drawSeconds);
        total += stage.drawSeconds;
        drawCalls += Renderer::instance().stats().drawCalls;
        meshes += Renderer::instance().stats().meshesDrawn;
    }
    stage.drawing = false;
    RenderSettings::instance().shadows = sceneShadows;
    RenderSettings::instance().instancing = true;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = total > 0 ? frames / total : 0;
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
    state.counters["mesh_parts"] = static_cast<double>(meshes) / frames;
}
BENCHMARK(BM_FullCafeFrame)
    ->ArgNames({"shadows", "instancing"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
