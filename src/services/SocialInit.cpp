#include "services/SocialInit.h"

#include "platform/log/Log.h"
#include "platform/sdk/Services.h"

namespace game {

ORBIT_REGISTER(SocialInit)

void SocialInit::declare(platform::TypeBuilder<SocialInit>&) {}

void SocialInit::onStart() {
    // The callbacks capture nothing: they may arrive after this component is gone.
    platform::Services::social().initialize([] { platform::Log::info("Success"); },
                                            [](bool /*shown*/) { platform::Log::info("Success Check"); });
}

}  // namespace game
