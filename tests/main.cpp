#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests read log lines through captures; echoing them all would bury the failures.
    platform::Log::setEcho(std::getenv("ORBIT_TEST_LOG") != nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
