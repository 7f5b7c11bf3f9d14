#pragma once

// Short vibrations of the device. Desktops have none: a pop does nothing there but is counted, so
// tests can see that the game asked for one.

namespace platform {

class Haptics {
public:
    static void initialize();
    static bool initialized();
    static void pop();
    static int popCount();
    static void resetForTests();
};

}  // namespace platform
