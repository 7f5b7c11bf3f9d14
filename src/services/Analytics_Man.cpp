#include "services/Analytics_Man.h"

#include "platform/sdk/Services.h"

namespace game {

ORBIT_REGISTER(Analytics_Man)

void Analytics_Man::declare(platform::TypeBuilder<Analytics_Man>&) {}

void Analytics_Man::onStart() {
    platform::Services::analytics().initialize();
}

void Analytics_Man::Progression(int progressionStatus, const std::string& Progression) {
    // An unknown status is sent as Undefined rather than as a value the service does not have.
    const bool known = progressionStatus >= 0 && progressionStatus <= 3;
    platform::Services::analytics().progression(
        known ? static_cast<platform::ProgressionStatus>(progressionStatus)
              : platform::ProgressionStatus::Undefined,
        Progression);
}

}  // namespace game
