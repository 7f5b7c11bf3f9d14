#pragma once

// Subsystems of the engine plug into the app as modules: each starts in order, may add frame hooks,
// may add members to the run report, and stops in reverse order.

#include "platform/app/CommandLine.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AppContext {
    const CommandLine& options;
    bool headless = true;   // no window and no audio device
    bool realtime = false;  // frames paced to the wall clock
    std::string dataDir;    // preference store, screenshots, logs
    std::string assetsDir;  // shipped scene files
};

class Module {
public:
    virtual ~Module() = default;
    virtual const char* name() const = 0;
    // Lower orders start first and stop last.
    virtual int order() const { return 0; }
    // Returns false with a message when the app cannot run.
    virtual bool start(AppContext& context, std::string& error) = 0;
    // After every module started: load the first scene and the like.
    virtual bool begin(AppContext& /*context*/, std::string& /*error*/) { return true; }
    // A module may run the program instead of the frame loop (for example --validate) and give its
    // exit code.
    virtual std::optional<int> runInstead(AppContext& /*context*/) { return std::nullopt; }
    virtual void stop() {}
    virtual void report(nlohmann::json& /*report*/) {}
};

class ModuleRegistry {
public:
    using Factory = std::function<std::unique_ptr<Module>()>;
    static ModuleRegistry& instance();
    void add(Factory factory) { factories_.push_back(std::move(factory)); }
    const std::vector<Factory>& factories() const { return factories_; }

private:
    std::vector<Factory> factories_;
};

}  // namespace platform

// In a module's source file.
#define ORBIT_MODULE(M)                                                                                    \
    [[maybe_unused]] static const bool orbit_module_##M = (::platform::ModuleRegistry::instance().add([] { \
        return std::unique_ptr<::platform::Module>(new M());                                               \
    }),                                                                                                    \
                                                           true);
