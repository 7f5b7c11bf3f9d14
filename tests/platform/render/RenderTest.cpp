#include "DemoScene.h"
#include "RenderFixture.h"

#include "platform/render/Capture.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>

#include <cstdio>

using namespace platform;
using testing_support::Measure;
using testing_support::PixelAt;

namespace {

class Rendering : public testing_support::RenderFixture {};

TEST_F(Rendering, TheDemoSceneCapturesAsAFullPicture) {
    ORBIT_REQUIRE_GPU();
    Screen::set(360, 640);
    testing_support::BuildDemoScene();
    step(20);
    const std::string path = std::string(ORBIT_BINARY_DIR) + "/test-output/demo.png";
    std::remove(path.c_str());
    Capture::screenshot(path);
    Renderer::instance().renderFrame();
    EXPECT_EQ(Capture::writePending(), 1);

    Image png;
    std::string error;
    ASSERT_TRUE(Image::readPng(path, png, error)) << error;
    EXPECT_EQ(png.width, 360);
    EXPECT_EQ(png.height, 640);
    const auto stats = Measure(png);
    EXPECT_GT(stats.distinctColors, 200);
    EXPECT_GT(stats.meanLuminance, 0.2);
    EXPECT_LT(stats.meanLuminance, 0.95);
    EXPECT_EQ(stats.transparentPixels, 0);
}

}  // namespace
