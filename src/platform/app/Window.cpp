/*
 * Builds an SDL window with an OpenGL context, turns its events into quit requests, screen sizes
 * and a minimised flag, and takes it all down again. open() goes from video subsystem to window to
 * context, and once video has started a failure hands over to close(), which undoes as much as was
 * reached. pumpEvents() sends each event through handle(), which updates the window's own state
 * before passing the event on.
 */
#include "platform/app/Window.h"

#include "platform/app/Screen.h"
#include "platform/app/SdlEvents.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/time/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace detail {
void PinLoadedLibraries();  // WindowSanitizer.cpp
}

Window::~Window() {
    close();
}

bool Window::open(const WindowSettings& settings, std::string& error) {
    // Must run before offscreen_ is overwritten: close() reads the old value to decide whether the
    // driver hint needs resetting.
    close();
    if (settings.width <= 0 || settings.height <= 0) {
        error = "a window needs a positive size";
        return false;
    }
    offscreen_ = settings.offscreen;
    // SDL picks its driver during initialisation, so the hint has to come first; override priority
    // beats an SDL_VIDEODRIVER environment variable.
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        // ownsVideo_ is still false here, so a later close() would leave the hint in place.
        if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return false;
    }
    ownsVideo_ = true;

    // SDL reads these attributes when the window and context are created; setting them later would
    // not change this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets and copies the result; the window needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    int width = settings.width, height = settings.height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen_) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // A window taller than the desktop shrinks, keeping its shape.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // One factor serves both sides. With 1366x728 usable, 540x960 gives 0.95 * 728 / 960 =
            // 0.72, so the window becomes 389x692; the 1.0 keeps a small window from growing.
            const float fit = std::min({1.0f, 0.95f * usable.w / width, 0.95f * usable.h / height});
            width = std::max(64, static_cast<int>(std::lround(width * fit)));
            height = std::max(64, static_cast<int>(std::lround(height * fit)));
        }
    }
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    detail::PinLoadedLibraries();
    vsync_ = false;
    // vsync_ records what the driver accepted, not what was asked for.
    if (settings.vsync && !offscreen_) {
        // Adaptive sync where the driver has it, else plain; either paces the loop to the display.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    updateSize();
    minimized_ = false;
    return true;
}

// Can be called at any stage and more than once, since each step checks its own handle or flag.
// The order is the reverse of open(): context, window, then the video subsystem.
void Window::close() {
    if (context_) {
        // The GL functions die with the context (SDL may unload the driver with the video
        // subsystem): whatever still holds names of this context drops them without a call.
        if (gl::loaded()) gl::unload();
        SDL_GL_DeleteContext(context_);
    }
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (ownsVideo_ && offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ownsVideo_ = false;
    minimized_ = false;
}

// Window size is in points and drawable size in pixels: 540 points over 1080 pixels give a scale
// of 2. If SDL reports no drawable size, the point size stands in.
void Window::updateSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    drawableWidth_ = std::max(1, pw);
    drawableHeight_ = std::max(1, ph);
    dpiScale_ = w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(w) : 1.0f;
    Screen::set(drawableWidth_, drawableHeight_, dpiScale_);
}

void Window::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) FrameLoop::instance().requestQuit();
    if (event.type == SDL_WINDOWEVENT && window_ && event.window.windowID == SDL_GetWindowID(window_)) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                updateSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                // An off-screen window is created hidden; counting that as minimised would leave
                // pumpEvents() waiting for a window that is never shown.
                minimized_ = !offscreen_;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                minimized_ = false;
                updateSize();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                FrameLoop::instance().requestQuit();
                break;
            default:
                break;
        }
    }
    // Comes last, so listeners to a resize already find the new size in Screen.
    SdlEvents::dispatch(event);
}

void Window::pumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    // Minimised: sleep in SDL until something happens rather than running frames nobody sees.
    while (minimized_ && !FrameLoop::instance().quitRequested()) {
        // The timeout brings the loop back to its quit test at least every half second, even when
        // no event arrives.
        if (SDL_WaitEventTimeout(&event, 500)) handle(event);
    }
}

void Window::swap() {
    if (window_ && !offscreen_) SDL_GL_SwapWindow(window_);
}

void* Window::glProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace platform
