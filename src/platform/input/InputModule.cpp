// The input module: real devices in windowed runs, the --script file in any run.

#include "platform/app/Module.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

class InputModule : public Module {
public:
    const char* name() const override { return "input"; }
    int order() const override { return 40; }

    bool start(AppContext& context, std::string& error) override {
        std::optional<InputScript> script;
        if (context.options.has("--script")) {
            script = InputScript::load(context.options.value("--script"), error);
            if (!script) return false;
        }
        system_ = std::make_unique<InputSystem>();
        if (script) {
            // A headless run ends with its script, unless it was asked to run longer.
            const std::optional<double> seconds = context.options.number("--seconds");
            const bool quitAtEnd = context.headless && !(seconds && *seconds > script->lastTime());
            system_->play(std::move(*script), quitAtEnd);
        }
        if (!context.headless) {
            const char* why = nullptr;
            controllers_ = SdlInput::startControllers(why);
            if (!controllers_) Log::warning(std::string("input: no game controllers: ") + why);
        }
        return true;
    }

    void stop() override {
        if (controllers_) SdlInput::stopControllers();
        controllers_ = false;
        system_.reset();
    }

private:
    std::unique_ptr<InputSystem> system_;
    bool controllers_ = false;
};

}  // namespace

ORBIT_MODULE(InputModule)

}  // namespace platform
