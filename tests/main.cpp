#include "platform/log/Log.h"
#include "platform/reflect/UnknownName.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests read log lines through captures; echoing them all would bury the failures.
    platform::Log::setEcho(std::getenv("ORBIT_TEST_LOG") != nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A name that matches no declaration is a fault of whoever gave it; tests that mean it say so
    // with ExpectUnknownNames.
    platform::SetUnknownNameHandler([](std::string_view what) { ADD_FAILURE() << "unknown name: " << what; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
