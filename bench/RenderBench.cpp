// Frames of the demo scene at 1280x720 through the off-screen GL driver, with and without shadows,
// and what one capture costs on top of a frame.

#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Capture.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Gl.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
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

SceneObject* Shape(SceneObject* parent, const char* mesh, Vec3 position, Vec3 scale, Color color) {
    SceneObject* o = World::instance().createObject(mesh, parent);
    o->setLocalPosition(position);
    o->setLocalScale(scale);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::builtin(mesh);
    r->setSharedMaterial(Material::create(color));
    return o;
}

// The demo scene: walled floor, primitives, a character, an arrow and sparks, a camera and a sun.
void BuildScene() {
    World& world = World::instance();
    SceneObject* root = world.createObject("Demo");
    auto* env = root->addComponent<Environment>();
    env->fog = true;
    env->fogColor = {0.93f, 0.86f, 0.78f, 1};
    env->fogStart = 18;
    env->fogEnd = 45;
    env->apply();
    SceneObject* sun = world.createObject("Sun", root);
    sun->setEulerAngles({55, -35, 0});
    sun->addComponent<DirectionalLight>();
    SceneObject* cam = world.createObject("MainCamera", root);
    cam->setPosition({0, 11, -10.5f});
    cam->lookAt({0, 0, 0.5f});
    auto* camera = cam->addComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 55;

    auto tiles = Material::create({0.96f, 0.84f, 0.66f, 1}, TexturePattern::Checker);
    tiles->textureScale = {12, 14};
    Shape(root, "Plane", {0, 0, 0}, {12, 1, 14}, {1, 1, 1, 1})
        ->getComponent<MeshRenderer>()
        ->setSharedMaterial(tiles);
    for (float x : {-6.0f, 6.0f})
        Shape(root, "Box", {x, 1, 0}, {0.4f, 2, 14}, {0.98f, 0.62f, 0.45f, 1});
    Shape(root, "Box", {0, 1, 7}, {12, 2, 0.4f}, {0.98f, 0.62f, 0.45f, 1});
    Shape(root, "Crate", {3.5f, 0.5f, 4.5f}, {1, 1, 1}, {0.78f, 0.55f, 0.32f, 1});
    Shape(root, "Cylinder", {4, 0.6f, 1.5f}, {1, 1.2f, 1}, {0.35f, 0.65f, 0.9f, 1});
    Shape(root, "Sphere", {-3.5f, 0.5f, 0.5f}, {1, 1, 1}, {0.95f, 0.35f, 0.4f, 1});
    Shape(root, "Cone", {-4, 0.6f, -2.5f}, {1, 1.2f, 1}, {0.98f, 0.8f, 0.25f, 1});
    Shape(root, "CashBundle", {2, 0.1f, -1}, {0.8f, 0.8f, 0.8f}, {0.35f, 0.75f, 0.35f, 1});
    Shape(root, "Cup", {-1.5f, 0.35f, 4}, {0.6f, 0.7f, 0.6f}, {0.97f, 0.97f, 0.97f, 1});
    SceneObject* body = world.createObject("Character", root);
    Shape(body, "Capsule", {0, 1.05f, 0}, {0.6f, 0.35f, 0.45f}, {0.2f, 0.55f, 0.95f, 1});
    Shape(body, "Sphere", {0, 1.65f, 0}, {0.45f, 0.45f, 0.45f}, {0.98f, 0.8f, 0.65f, 1});
    for (float x : {-0.42f, 0.42f})
        Shape(body, "Capsule", {x, 1.05f, 0}, {0.16f, 0.28f, 0.16f}, {0.2f, 0.55f, 0.95f, 1});
    for (float x : {-0.15f, 0.15f})
        Shape(body, "Capsule", {x, 0.38f, 0}, {0.2f, 0.2f, 0.2f}, {0.25f, 0.25f, 0.35f, 1});
    auto* line = world.createObject("Arrow", root)->addComponent<LineRenderer>();
    line->points = {{0, 0.02f, -1.2f}, {0, 0.02f, -3.5f}, {1.5f, 0.02f, -5}};
    line->width = 0.6f;
    line->alignment = LineAlignment::Flat;
    SceneObject* sparks = world.createObject("Sparks", root);
    sparks->setPosition({-2.5f, 0.7f, 4});
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->seed = 7;
    ps->emissionRate = 30;
}

// One off-screen context and the scene for the whole program.
struct Stage {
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
        BuildScene();
        for (int i = 0; i < 60; ++i)
            FrameLoop::instance().runFrame(1.0 / 60.0);  // particles in flight
        ready = true;
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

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
