/*
 * Holds the one screen state of the process; sizes are clamped when written, while an empty safe
 * area is resolved when read, so it follows later resizes.
 */
#include "platform/app/Screen.h"

#include <algorithm>

namespace platform {

Screen::State& Screen::state() {
    static State s;
    return s;
}

ScreenRect Screen::safeArea() {
    const State& s = state();
    if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}

void Screen::set(int width, int height, float dpiScale) {
    State& s = state();
    // Zero or less becomes 1, so dividing by either stays finite.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.dpiScale = dpiScale > 0 ? dpiScale : 1.0f;
}

void Screen::setSafeArea(ScreenRect area) {
    state().safeArea = area;
}

}  // namespace platform
