// The services module: puts in the version of every outside service that --services asks for and
// tells the social SDK when the window gains or loses the focus.

#include "platform/app/Module.h"
#include "platform/app/SdlEvents.h"
#include "platform/sdk/Services.h"

#include <SDL.h>

namespace platform {

namespace {

[[maybe_unused]] const bool g_option = [] {
    CommandLine::declareOption(
        {"--services", "KIND",
         "outside services: local (default), logging (local, every call traced) or fake"});
    return true;
}();

class SdkModule : public Module {
public:
    const char* name() const override { return "services"; }
    int order() const override { return 20; }

    bool start(AppContext& context, std::string& error) override {
        const std::string kind = context.options.value("--services", "local");
        const std::optional<ServiceMode> mode = ServiceModeNamed(kind);
        if (!mode) {
            error = "--services takes local, logging or fake, not \"" + kind + "\"";
            return false;
        }
        Services::install(*mode);
        focus_ = SdlEvents::subscribe([](const SDL_Event& event) {
            if (event.type != SDL_WINDOWEVENT) return;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Services::social().windowFocusChanged(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Services::social().windowFocusChanged(false);
        });
        return true;
    }

    void stop() override {
        SdlEvents::unsubscribe(focus_);
        Services::install(ServiceMode::Local);
    }

private:
    int focus_ = 0;
};

}  // namespace

ORBIT_MODULE(SdkModule)

}  // namespace platform
