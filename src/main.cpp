/*
 * Runs the application and makes its result the exit code.
 */
#include "platform/app/App.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Starts past argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::App().run(args);
}
