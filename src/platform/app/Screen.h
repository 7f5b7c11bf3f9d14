#pragma once

// The size of the drawable screen in pixels, set by the window (or the headless runner), read by
// input, the interface and the cameras. Pixel positions count from the bottom-left corner.

namespace platform {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

class Screen {
public:
    static constexpr int kDefaultWidth = 720, kDefaultHeight = 1280;

    static int width() { return state().width; }
    static int height() { return state().height; }
    // Pixels per point: 2 on a high-density display.
    static float dpiScale() { return state().dpiScale; }
    // The part of the screen free of notches and rounded corners; the whole screen on desktop.
    static ScreenRect safeArea();

    static void set(int width, int height, float dpiScale = 1.0f);
    static void setSafeArea(ScreenRect area);  // width 0: the whole screen

private:
    struct State {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        float dpiScale = 1.0f;
        ScreenRect safeArea{};
    };
    static State& state();
};

}  // namespace platform
