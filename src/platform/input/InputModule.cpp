// The input module: real devices in windowed runs, the --script file in any run.

#include "platform/app/Module.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"

#include <sstream>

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
            // A headless run ends with its script, unless it was asked to run longer, and not before
            // the screenshot it was asked for.
            const std::optional<double> seconds = context.options.number("--seconds");
            const bool quitAtEnd = context.headless && !(seconds && *seconds > script->lastTime());
            double shotAt = 0;
            if (context.options.has("--screenshot")) {
                shotAt = context.options.number("--at").value_or(0);
                if (!checkQuitsAfter(*script, shotAt, error)) return false;
            }
            system_->play(std::move(*script), quitAtEnd, shotAt);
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
    // A `quit` line before the screenshot's time would end the run without it.
    static bool checkQuitsAfter(const InputScript& script, double shotAt, std::string& error) {
        for (const ScriptEvent& e : script.events()) {
            if (e.verb != ScriptEvent::Verb::Quit || e.time >= shotAt) continue;
            std::ostringstream message;
            message << script.fileName() << ":" << e.line << ": the script quits at " << e.time
                    << " s, before the --screenshot at " << shotAt << " s: it would never be taken";
            error = message.str();
            return false;
        }
        return true;
    }

    std::unique_ptr<InputSystem> system_;
    bool controllers_ = false;
};

}  // namespace

ORBIT_MODULE(InputModule)

}  // namespace platform
