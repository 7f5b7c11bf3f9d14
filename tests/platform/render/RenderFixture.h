#pragma once

// A clean world with an off-screen GL context and the renderer running, shared by the tests of one
// suite (opening a context per test would cost more than the tests).

#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>

namespace testing_support {

class RenderFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Draws a frame the way the app does and reads it back.
    static platform::Image drawFrame();

    static platform::SceneObject* box(const std::string& name, platform::Vec3 position, platform::Color color,
                                      platform::Vec3 scale = platform::Vec3{1}, int layer = 0);
    // A camera at `position` looking at `target`, flagged main.
    static platform::Camera* camera(platform::Vec3 position, platform::Vec3 target,
                                    platform::Color clear = {0.2f, 0.3f, 0.4f, 1});
    static platform::SceneObject* sun(platform::Vec3 euler = {50, 30, 0});

    static bool gpuReady() { return window_ != nullptr; }

private:
    static platform::Window* window_;
};

// Summary of a picture, for checks that it shows something.
struct ImageStats {
    int distinctColors = 0;
    double meanLuminance = 0;
    int transparentPixels = 0;
};
ImageStats Measure(const platform::Image& image);

// Pixel in the bottom-left-origin frame of the screen (images are stored top row first).
platform::Color PixelAt(const platform::Image& image, int x, int yFromBottom);

}  // namespace testing_support

#define ORBIT_REQUIRE_GPU()                                                          \
    do {                                                                             \
        if (!gpuReady()) GTEST_FAIL() << "no off-screen GL context could be opened"; \
    } while (0)
