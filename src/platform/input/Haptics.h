#pragma once

// Short vibrations of the device, through the haptics device chosen at start-up. Desktops have no
// motor, so the device haptics there does nothing; the fake counts what the game asked for.

#include <memory>

namespace platform {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void initialize() = 0;
    virtual void pop() = 0;
};

class DeviceHaptics : public HapticsDevice {
public:
    void initialize() override {}
    void pop() override {}
};

class LoggingHaptics : public HapticsDevice {
public:
    explicit LoggingHaptics(std::unique_ptr<HapticsDevice> inner) : inner_(std::move(inner)) {}
    void initialize() override;
    void pop() override;

private:
    std::unique_ptr<HapticsDevice> inner_;
};

class FakeHaptics : public HapticsDevice {
public:
    void initialize() override { ++initializeCount; }
    void pop() override { ++pops; }

    int initializeCount = 0;
    int pops = 0;
};

class Haptics {
public:
    static void initialize();
    static void pop();

    static HapticsDevice& device();
    static void setDevice(std::unique_ptr<HapticsDevice> device);
};

}  // namespace platform
