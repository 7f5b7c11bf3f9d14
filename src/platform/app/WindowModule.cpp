// The windowed runner: opens the window (or, in a headless run that captures, an off-screen GL
// context), starts the renderer, pumps SDL events at the start of each frame, draws each frame and
// writes screen captures after it is drawn.

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Module.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/log/Log.h"
#include "platform/render/Capture.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;     // a portrait phone-like window
constexpr int kHeadlessWidth = 720, kHeadlessHeight = 1280;  // off-screen pixels

// The initialiser runs at program start, so the option is declared before the command line is
// parsed; the bool exists only to run the lambda.
[[maybe_unused]] const bool g_sizeOption = [] {
    CommandLine::declareOption(
        {"--size", "WxH", "window size (default 540x960; headless captures 720x1280 pixels)"});
    return true;
}();

// Writes width and height only on success, so after a failure the caller's values stand.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The final %c catches trailing text. "540x960" fills three fields and passes, "540x960px"
    // fills four and "540x" only two, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Runs in one of three ways, chosen in start(): validation opens nothing, a headless run without a
// screenshot only sets the screen size, and the others open a window and the renderer. Frame work
// then happens in the hooks, where render() queues the screenshot and capture() writes it later in
// the same frame.
class WindowModule : public Module {
public:
    const char* name() const override { return "window"; }
    // Starts after the audio module, whose order is 30, and stops before it.
    int order() const override { return 50; }

    bool start(AppContext& context, std::string& error) override {
        const CommandLine& cl = context.options;
        headless_ = context.headless;
        int width = headless_ ? kHeadlessWidth : kDefaultWidth;
        int height = headless_ ? kHeadlessHeight : kDefaultHeight;
        // width and height already hold the defaults, which remain when --size is absent.
        if (cl.has("--size") && !ParseSize(cl.value("--size"), width, height)) {
            error = "--size needs WIDTHxHEIGHT within 16..16384, e.g. 540x960, not \"" + cl.value("--size") +
                    "\"";
            return false;
        }
        if (cl.has("--screenshot")) {
            shotPath_ = cl.value("--screenshot");
            shotAt_ = cl.number("--at").value_or(0);
            const std::optional<double> seconds = cl.number("--seconds");
            // The margin absorbs rounding: --at 5 with --seconds 5 passes, --at 6 is refused. A
            // windowed run, or one without --seconds, is not checked here.
            if (headless_ && seconds && shotAt_ > *seconds + 1e-9) {
                error = "--at " + cl.value("--at") + " is after the end of the run (--seconds " +
                        cl.value("--seconds") + "): the screenshot would never be taken";
                return false;
            }
        }
        // Placed after the option checks, so a bad --size or --at is still reported when
        // validating.
        if (cl.validate()) return true;
        if (headless_ && shotPath_.empty()) {
            // No window and no GL: the interface still lays out for this screen size.
            Screen::set(width, height, 1.0f);
            addHooks();
            return true;
        }

        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.offscreen = headless_;
        if (!window_.open(settings, error)) return false;
        // Needs the context that open() has just made current. On failure the window is closed
        // here, so start() leaves nothing open behind it.
        if (!Renderer::instance().start(&Window::glProcAddress, error)) {
            window_.close();
            return false;
        }
        Log::info("renderer: " + Renderer::instance().driverName() + ", " +
                  std::to_string(window_.drawableWidth()) + "x" + std::to_string(window_.drawableHeight()) +
                  (headless_ ? " off-screen" : ""));
        addHooks();
        return true;
    }

    // The hooks capture this and go first, so no frame can call into a stopped module. The
    // renderer stops before the window closes, while its GL context still exists.
    void stop() override {
        for (FrameLoop::HookId id : hooks_)
            FrameLoop::instance().removeHook(id);
        hooks_.clear();
        Renderer::instance().stop();
        window_.close();
    }

    // A screenshot that was never taken shows as written false with time -1.
    void report(nlohmann::json& report) override {
        if (!shotPath_.empty())
            report["screenshot"] = {{"file", shotPath_}, {"written", shotWritten_}, {"time", shotTime_}};
    }

private:
    void addHooks() {
        FrameLoop& loop = FrameLoop::instance();
        // Only a visible window has events to pump; an off-screen one skips this hook but still
        // renders and captures.
        if (window_.isOpen() && !headless_)
            hooks_.push_back(loop.addHook(
                FramePhase::Input, [this] { window_.pumpEvents(); }, 0));
        hooks_.push_back(loop.addHook(
            FramePhase::Render, [this] { render(); }, Renderer::kRenderOrder));
        hooks_.push_back(loop.addHook(
            FramePhase::Capture, [this] { capture(); }, 0));
    }

    void render() {
        // shotQueued_ makes this happen once. The margin lets a clock at 0.9999999999 count as
        // having reached --at 1, rather than slipping to the next frame. It comes before the draw
        // test below because a headless run draws only when a capture is pending.
        if (!shotPath_.empty() && !shotQueued_ && Clock::instance().time() + 1e-9 >= shotAt_) {
            Capture::screenshot(shotPath_);
            shotQueued_ = true;
        }
        Renderer& renderer = Renderer::instance();
        // Headless frames are drawn only when something will read them.
        const bool draw = renderer.running() && (headless_ ? Capture::pending() : !window_.minimized());
        if (!draw) {
            Draw2D::takeFrame();
            return;
        }
        renderer.renderFrame();
        if (!headless_) {
            renderer.present(window_.drawableWidth(), window_.drawableHeight());
            window_.swap();
        }
    }

    void capture() {
        if (!Capture::pending()) return;
        // Captures requested elsewhere are written here too, so the result is recorded only while
        // the --screenshot one is queued and unwritten. This is read before shotWritten_ changes
        // below.
        const bool mine = shotQueued_ && !shotWritten_;
        const int written = Capture::writePending();
        if (mine) {
            shotWritten_ = written > 0;
            shotTime_ = Clock::instance().time();
            if (!shotWritten_) App::fail("the --screenshot capture failed: " + shotPath_);
        }
    }

    Window window_;
    std::vector<FrameLoop::HookId> hooks_;
    bool headless_ = true;
    std::string shotPath_;
    double shotAt_ = 0;
    bool shotQueued_ = false;
    bool shotWritten_ = false;
    double shotTime_ = -1;  // game time of the frame captured
};

}  // namespace

// Registers a factory rather than an object: a WindowModule is built only when that factory is
// called.
ORBIT_MODULE(WindowModule)

}  // namespace platform
