// The shipped game scene with every unlock of Melon Dock bought, drawn at 720x1280 through the
// off-screen GL driver while the cafe plays on the fixed step: frames per second of the drawing
// alone (the game's own frame is not counted), with and without shadows, and the draw calls a frame
// takes. `instancing:0` draws every item alone, for comparison.

#include "RenderStage.h"

#include "core/SavedKeys.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/Module.h"
#include "platform/app/Window.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "progression/Level.h"
#include "progression/LevelLock.h"
#include "progression/SpendMoney.h"
#include "progression/SubArea.h"
#include "progression/Unlock.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kStep = 1.0 / 60.0;
constexpr double kWarmUpSeconds = 60;  // customers seated, cups and cash on the tables
constexpr double kScriptSeconds = 3600;

// The player taps to play, then walks the production round and back to the till, a stop every few
// seconds, so drinks are made, sold and paid for while the frames are drawn.
constexpr const char* kRound[] = {
    "@Harvestable 0.5",
    "GameplayWorld/MelonDock/ProductionSide/Blender/Hopper 0.6",
    "GameplayWorld/MelonDock/ProductionSide/Blender/Crank 0.5",
    "GameplayWorld/MelonDock/ProductionSide/CupStack 0.6",
    "GameplayWorld/MelonDock/ProductionSide/FillingLoader 0.6",
    "GameplayWorld/MelonDock/ProductionSide/StrawLoader 0.6",
    "GameplayWorld/MelonDock/ProductionSide/OutputTray/Pad 0.3",
    "GameplayWorld/MelonDock/CustomerSide/Counter/Shelf/Pad 0.3",
    "GameplayWorld/MelonDock/CustomerSide/CashPile 0.3",
};
constexpr double kStopSeconds = 5;

std::string RoundScript() {
    std::string script = "0.5 press 360 640\n";
    size_t stop = 0;
    for (double at = 1; at < kScriptSeconds; at += kStopSeconds)
        script += std::to_string(at) + " goto " + kRound[stop++ % std::size(kRound)] + "\n";
    return script;
}

// The game as the program runs it headless (every module started, the game scene open), on an
// off-screen context of its own. A hook just before the window module's, which in a headless run
// without a capture only drops the frame's 2D lists, draws everything the frame submitted and times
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
        dataDir =
            (std::filesystem::temp_directory_path() / ("orbitcafe-bench-cafe-" + std::to_string(::getpid())))
                .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        const std::string script = dataDir + "/round.txt";
        std::ofstream(script) << RoundScript();
        std::string error;
        options = CommandLine::parse({"--headless", "--data-dir", dataDir, "--scene", "Scenes/Game", "--seed",
                                      "7", "--script", script, "--seconds", std::to_string(kScriptSeconds)},
                                     error);
        if (!options) {
            std::fprintf(stderr, "CafeRenderBench: %s\n", error.c_str());
            return;
        }
        context =
            std::make_unique<AppContext>(AppContext{*options, true, false, dataDir, App::defaultAssetsDir()});
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        if (!window.open(settings, error)) {
            std::fprintf(stderr, "CafeRenderBench: %s\n", error.c_str());
            return;
        }
        // A first visit buys everything; the cafe then opens as a returning player finds it.
        if (!startGame()) return;
        run(kStep);
        if (!buyEverything()) return;
        run(kStep);  // the store commits at the end of a frame
        stopGame();
        if (!startGame()) return;
        drawHook = FrameLoop::instance().addHook(
            FramePhase::Render, [this] { draw(); }, Renderer::kRenderOrder - 1);
        run(kWarmUpSeconds);
        // The first frame drawn uploads every mesh: not a frame the player waits for.
        drawing = true;
        run(kStep);
        drawing = false;
        ready = true;
    }

    ~CafeStage() override {
        stopGame();
        window.close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // What the program does before its first frame, on this stage's context.
    bool startGame() {
        std::string error;
        Engine::reset();
        if (!Renderer::instance().start(&Window::glProcAddress, error)) {
            std::fprintf(stderr, "CafeRenderBench: %s\n", error.c_str());
            return false;
        }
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
                return false;
            }
        for (auto& m : modules)
            if (!m->begin(*context, error)) {
                std::fprintf(stderr, "CafeRenderBench: %s: %s\n", m->name(), error.c_str());
                return false;
            }
        return true;
    }

    // As the program ends a run: the scene and cached assets go while the modules that made their GL
    // and audio objects still run.
    void stopGame() {
        if (drawHook) FrameLoop::instance().removeHook(drawHook);
        drawHook = 0;
        World::instance().clear();
        Resources::instance().forget();
        while (started > 0)
            modules[--started]->stop();
        modules.clear();
        Renderer::instance().stop();
        Engine::reset();
    }

    // Through the game's own calls, so whatever the level holds is bought without naming it here:
    // every spending point filled and unlock bought, every level lock and region open, the guided
    // start over.
    bool buyEverything() {
        World& world = World::instance();
        for (game::SpendMoney* point : world.findAll<game::SpendMoney>(true))
            point->spendAction.invoke();
        const std::vector<game::Unlock*> unlocks = world.findAll<game::Unlock>(true);
        for (game::Unlock* unlock : unlocks)
            unlock->_Unlock();
        int tasks = Prefs::getInt(game::keys::ActiveTask);
        for (game::LevelLock* lock : world.findAll<game::LevelLock>(true))
            tasks = std::max(tasks, lock->TheLevel);
        Prefs::setInt(game::keys::ActiveTask, tasks);
        int region = 0;
        for (game::SubArea* area : world.findAll<game::SubArea>(true))
            region = std::max(region, area->Which);
        for (game::Level* level : world.findAll<game::Level>(true)) {
            const std::string key = game::keys::SubAreaKey(level->WhichLevel);
            Prefs::setInt(key, std::max(region, Prefs::getInt(key)));
        }
        Prefs::setInt(game::keys::Tutorial, 1);
        if (unlocks.empty()) {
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

// One game frame per iteration; the time counted is the drawing. `mesh_parts` counts what the
// draw calls drew.
void BM_FullCafeRender(benchmark::State& state) {
    CafeStage& stage = TakeRenderStage<CafeStage>();
    if (!stage.ready) {
        ReleaseRenderStage();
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
    // The next run starts from the same cafe, and a benchmark after this one finds no game running.
    ReleaseRenderStage();
}
BENCHMARK(BM_FullCafeRender)
    ->ArgNames({"shadows", "instancing"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
