#pragma once

#include "platform/app/CommandLine.h"
#include "platform/app/Module.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The main program: parses the command line, starts the modules, runs frames until asked to stop,
// writes the report and stops the modules.
class App {
public:
    int run(const std::vector<std::string>& args);

    // Ends the run after this frame with a failure exit code; the message goes to the log.
    static void fail(const std::string& message);
    static const AppContext* context();

    static std::string defaultDataDir();
    // The assets folder as a run without --assets finds it (AssetsFolder).
    static std::string defaultAssetsDir();

private:
    // False, with a message, when the file could not be written.
    bool writeReport(const std::string& path);
    std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace platform
