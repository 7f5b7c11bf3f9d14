// Frames of the demo scene (assets/Scenes/Demo.json) at 1280x720 through the off-screen GL driver, with and
// without shadows, and what one capture costs on top of a frame.

#include "RenderStage.h"

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/data/Problem.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Gl.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One off-screen context and the demo scene.
struct Stage : RenderStage {
    Window window;
    bool ready = false;
    Stage() {
        Log::setEcho(false);  // every capture logs its file
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        std::string error;
        if (!window.open(settings, error) || !Renderer::instance().start(&Window::glProcAddress, error)) {
            std::fprintf(stderr, "RenderBench: %s\n", error.c_str());
            return;
        }
        Screen::set(kWidth, kHeight);
        World::instance().clear();
        Clock::instance().reset();
        Clock::instance().setMode(ClockMode::Fixed);
        RenderSettings::reset();
        Resources::instance().setRoot(App::defaultAssetsDir());
        Problems problems;
        if (!SceneManager::instance().loadNow("Scenes/Demo", problems)) {
            std::fprintf(stderr, "RenderBench: %s\n", ProblemsText(problems).c_str());
            return;
        }
        for (int i = 0; i < 60; ++i)
            FrameLoop::instance().runFrame(1.0 / 60.0);  // particles in flight
        ready = true;
    }
    // The scene's meshes and textures, then the renderer, then the context.
    ~Stage() override {
        World::instance().clear();
        Resources::instance().forget();
        Draw2D::clearTextures();
        Renderer::instance().stop();
        window.close();
    }
};

Stage& TheStage() {
    return TakeRenderStage<Stage>();
}

}  // namespace

std::unique_ptr<RenderStage>& CurrentRenderStage() {
    static std::unique_ptr<RenderStage> stage;
    return stage;
}

void ReleaseRenderStage() {
    CurrentRenderStage().reset();
}

namespace {

// Draws a frame and waits for the driver to finish it, so the time is the frame's, not the queue's.
void DrawFrame() {
    Renderer::instance().renderFrame();
    gl::Finish();
}

void BM_DemoFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    RenderSettings::instance().shadows = state.range(0) != 0;
    RenderSettings::instance().msaaSamples = static_cast<int>(state.range(1));
    for (auto _ : state)
        DrawFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = Renderer::instance().stats().drawCalls;
    RenderSettings::reset();
}
BENCHMARK(BM_DemoFrame)
    ->ArgNames({"shadows", "msaa"})
    ->Args({1, 4})
    ->Args({0, 4})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A screen capture on top of a drawn frame: reading the frame back and writing the PNG.
void BM_ScreenCapture(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    const std::string path = "/tmp/orbitcafe-bench-capture.png";
    DrawFrame();
    for (auto _ : state) {
        Capture::screenshot(path);
        if (Capture::writePending() != 1) state.SkipWithError("capture failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ScreenCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store-screenshot tool's transparent capture of the main camera at its default 1024x1024.
void BM_TransparentCameraCapture(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    Image image;
    std::string error;
    for (auto _ : state) {
        if (!Capture::renderCamera(*Camera::main(), 1024, 1024, image, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image.encodePng());
    }
}
BENCHMARK(BM_TransparentCameraCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ratios in one run: a shadowed frame against an unshadowed one, and a frame with a screen
// capture against a plain frame.
void BM_RenderRatios(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    using WallClock = std::chrono::steady_clock;
    WallClock::duration shadowed{}, plain{}, captured{};
    const std::string path = "/tmp/orbitcafe-bench-capture.png";
    for (auto _ : state) {
        RenderSettings::instance().shadows = true;
        auto t0 = WallClock::now();
        DrawFrame();
        auto t1 = WallClock::now();
        RenderSettings::instance().shadows = false;
        DrawFrame();
        auto t2 = WallClock::now();
        RenderSettings::instance().shadows = true;
        DrawFrame();
        Capture::screenshot(path);
        Capture::writePending();
        auto t3 = WallClock::now();
        shadowed += t1 - t0;
        plain += t2 - t1;
        captured += t3 - t2;
    }
    std::remove(path.c_str());
    RenderSettings::reset();
    state.counters["shadowsCost"] =
        std::chrono::duration<double>(shadowed) / std::chrono::duration<double>(plain);
    state.counters["captureCost"] =
        std::chrono::duration<double>(captured) / std::chrono::duration<double>(shadowed);
}
BENCHMARK(BM_RenderRatios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
