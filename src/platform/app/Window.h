#pragma once

// The game's window and its OpenGL 3.3 core context, through SDL. An off-screen window (SDL's
// offscreen video driver, EGL on Mesa) gives the same context without a display, for headless
// captures, tests and benchmarks. The window knows no renderer: it hands out the context's function
// lookup, pumps events and swaps.

#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

struct WindowSettings {
    int width = 540;  // points (pixels for an off-screen window)
    int height = 960;
    bool offscreen = false;
    bool vsync = true;
    std::string title = "Orbit Cafe";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; sets platform::Screen to the drawable size.
    bool open(const WindowSettings& settings, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }

    // Handles every pending event: hands each to SdlEvents, asks the frame loop to quit on a close,
    // follows resizes into platform::Screen. While the window is minimised it waits for events
    // instead of returning, so the game neither draws nor spins until it is shown again.
    void pumpEvents();
    bool minimized() const { return minimized_; }
    void swap();

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    float dpiScale() const { return dpiScale_; }
    bool vsync() const { return vsync_; }

    // The current context's GL function lookup (SDL_GL_GetProcAddress).
    static void* glProcAddress(const char* name);

private:
    void handle(const SDL_Event& event);
    void updateSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool minimized_ = false;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float dpiScale_ = 1;
};

}  // namespace platform
