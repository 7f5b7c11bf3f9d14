/*
 * Passes haptics calls on to one device shared by the whole program.
 */
#include "platform/input/Haptics.h"

#include "platform/log/Log.h"

namespace platform {

namespace {
// Starts as a DeviceHaptics on first use.
std::unique_ptr<HapticsDevice>& Current() {
    static std::unique_ptr<HapticsDevice> device = std::make_unique<DeviceHaptics>();
    return device;
}
}  // namespace

void LoggingHaptics::initialize() {
    Log::info("haptics: initialize");
    inner_->initialize();
}

void LoggingHaptics::pop() {
    Log::info("haptics: pop");
    inner_->pop();
}

void Haptics::initialize() {
    Current()->initialize();
}

void Haptics::pop() {
    Current()->pop();
}

HapticsDevice& Haptics::device() {
    return *Current();
}

void Haptics::setDevice(std::unique_ptr<HapticsDevice> device) {
    // Null brings back the default, so there is a device to call. The old one is destroyed, ending
    // references got from device().
    Current() = device ? std::move(device) : std::make_unique<DeviceHaptics>();
}

}  // namespace platform
