/*
 * Renders small scenes off screen and judges them by single pixels, picture statistics and the
 * renderer's counters. A test places a camera and objects, draws through the fixture and compares
 * the colour at a point it knows, often the centre or a world position projected by the camera.
 * Many surfaces are unlit, so that their colour reaches the picture without depending on lights.
 * Captures to files or to other sizes are read back and checked in the same way.
 */
#include "RenderFixture.h"

#include "platform/data/Problem.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/Capture.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>

#include <cstdio>

using namespace platform;
using testing_support::Measure;
using testing_support::PixelAt;

namespace {

class Rendering : public testing_support::RenderFixture {
protected:
    static Color centre(const Image& image) { return PixelAt(image, image.width / 2, image.height / 2); }
    // Alpha is left out of the comparison. The default tolerance of 0.03 is about 7 steps of an
    // 8-bit channel.
    static bool close(Color a, Color b, float tolerance = 0.03f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }
};

TEST_F(Rendering, TheDemoSceneCapturesAsAFullPicture) {
    ORBIT_REQUIRE_GPU();
    // A portrait size in place of the fixture's; the picture read back below must have it.
    Screen::set(720, 1280);
    Resources::instance().setRoot(std::string(ORBIT_SOURCE_DIR) + "/assets");
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow("Scenes/Demo", problems)) << ProblemsText(problems);
    ASSERT_NE(Camera::main(), nullptr);
    // Gives the scene's effects time to emit, which the particle count at the end relies on.
    step(20);
    const std::string path = std::string(ORBIT_BINARY_DIR) + "/test-output/demo.png";
    // A file left from an earlier run would otherwise be read back even if nothing was written.
    std::remove(path.c_str());
    // This only asks for a picture. The frame has to be rendered next, and writePending() then
    // writes the file and returns how many it wrote.
    Capture::screenshot(path);
    Renderer::instance().renderFrame();
    EXPECT_EQ(Capture::writePending(), 1);

    Image png;
    std::string error;
    ASSERT_TRUE(Image::readPng(path, png, error)) << error;
    EXPECT_EQ(png.width, 720);
    EXPECT_EQ(png.height, 1280);
    const auto stats = Measure(png);
    // Loose bounds that rule out a flat, a nearly black or a nearly white picture without fixing
    // its exact look.
    EXPECT_GT(stats.distinctColors, 200);
    EXPECT_GT(stats.meanLuminance, 0.2);
    EXPECT_LT(stats.meanLuminance, 0.95);
    EXPECT_EQ(stats.transparentPixels, 0);
    EXPECT_GT(Renderer::instance().stats().shadowCasters, 10);
    EXPECT_GT(Renderer::instance().stats().particles, 5);
}

TEST_F(Rendering, TheCullingMaskHidesALayer) {
    ORBIT_REQUIRE_GPU();
    const Color sky{0.2f, 0.3f, 0.4f, 1};
    Camera* cam = camera({0, 0, -5}, {0, 0, 0}, sky);
    // The 8 puts the box on layer 8, the bit that the masks below clear and then keep alone.
    auto* mat = &box("Pad", {0, 0, 0}, {1, 0, 0, 1}, Vec3{1}, 8)->getComponent<MeshRenderer>()->material();
    mat->unlit = true;
    EXPECT_TRUE(close(centre(drawFrame()), {1, 0, 0, 1}));
    // Clears bit 8 and leaves the other layers visible, so the centre shows the clear colour.
    cam->cullingMask &= ~(1u << 8);
    EXPECT_TRUE(close(centre(drawFrame()), sky));
    EXPECT_GE(Renderer::instance().stats().meshesCulled, 1);
    cam->cullingMask = 1u << 8;
    EXPECT_TRUE(close(centre(drawFrame()), {1, 0, 0, 1}));
}

TEST_F(Rendering, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    ORBIT_REQUIRE_GPU();
    const Color sky{0.2f, 0.3f, 0.4f, 1};
    camera({0, 0, -5}, {0, 0, 0}, sky);
    SceneObject* b = box("Box", {0, 0, 0}, {1, 0, 0, 1});
    b->getComponent<MeshRenderer>()->material().unlit = true;
    b->setActive(false);
    EXPECT_TRUE(close(centre(drawFrame()), sky));
    b->setActive(true);
    // The object is active again, so this time the disabled component alone has to keep the box
    // out.
    b->getComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_TRUE(close(centre(drawFrame()), sky));
    b->getComponent<MeshRenderer>()->setEnabled(true);
    EXPECT_TRUE(close(centre(drawFrame()), {1, 0, 0, 1}));
}

TEST_F(Rendering, ATransparentCameraCaptureHasAlphaZeroWhereNothingIsDrawn) {
    ORBIT_REQUIRE_GPU();
    const Color sky{0.2f, 0.3f, 0.4f, 1};
    Camera* cam = camera({0, 0, -5}, {0, 0, 0}, sky);
    box("Box", {0, 0, 0}, {1, 0.5f, 0, 1});
    sun();
    Image shot;
    std::string error;
    // The capture has its own size, independent of the 320 by 240 screen.
    ASSERT_TRUE(Capture::renderCamera(*cam, 128, 96, shot, error)) << error;
    ASSERT_EQ(shot.width, 128);
    ASSERT_EQ(shot.height, 96);
    EXPECT_EQ(shot.at(2, 2)[3], 0);
    EXPECT_EQ(shot.at(125, 93)[3], 0);
    EXPECT_EQ(shot.at(64, 48)[3], 255);
    // The box has full red and no blue, so this holds whatever brightness the sun gives it.
    EXPECT_GT(shot.at(64, 48)[0], shot.at(64, 48)[2]);
    const auto stats = Measure(shot);
    // More than 6144 of the 12288 pixels must be empty, as the box covers just the middle.
    EXPECT_GT(stats.transparentPixels, 128 * 96 / 2);
    // The camera is left as it was.
    EXPECT_EQ(cam->target(), nullptr);
    EXPECT_EQ(cam->clearColor, sky);
    EXPECT_EQ(cam->clearMode, CameraClear::Color);

    const std::string path = std::string(ORBIT_BINARY_DIR) + "/test-output/transparent.png";
    ASSERT_TRUE(Capture::cameraToPng(*cam, 64, 64, path, error)) << error;
    Image png;
    ASSERT_TRUE(Image::readPng(path, png, error)) << error;
    EXPECT_EQ(png.width, 64);
    EXPECT_EQ(png.at(0, 0)[3], 0);
    // A width of zero is refused with a message rather than giving an empty image.
    EXPECT_FALSE(Capture::renderCamera(*cam, 0, 10, shot, error));
    EXPECT_THAT(error, ::testing::HasSubstr("size"));
}

TEST_F(Rendering, ACameraWithATargetDrawsThereAndNotOnTheScreen) {
    ORBIT_REQUIRE_GPU();
    camera({0, 0, -5}, {0, 0, 0}, {0, 0, 1, 1});
    // Both cameras see the same empty view and differ in clear colour, so blue or green tells
    // which one drew a picture. The helper flags every camera as main, hence the reset below.
    Camera* side = camera({0, 0, -5}, {0, 0, 0}, {0, 1, 0, 1});
    side->isMain = false;
    std::string error;
    auto target = RenderTarget::create(32, 32, error);
    ASSERT_NE(target, nullptr) << error;
    side->setTarget(target);
    // The camera takes its size from the target instead of the screen.
    EXPECT_EQ(side->pixelWidth(), 32);
    const Image frame = drawFrame();
    EXPECT_TRUE(close(centre(frame), {0, 0, 1, 1}));
    Image offscreen;
    ASSERT_TRUE(target->readPixels(offscreen));
    EXPECT_TRUE(close(offscreen.colorAt(16, 16), {0, 1, 0, 1}));
}

TEST_F(Rendering, ShadowsDarkenTheFloorUnderABoxAndCanBeSwitchedOff) {
    ORBIT_REQUIRE_GPU();
    Camera* cam = camera({0, 8, -8}, {0, 0, 0});
    sun({90, 0, 0});  // straight down
    // One unit thick and centred at -0.5, so its top is at y 0, the height of both sample points.
    box("Floor", {0, -0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {20, 1, 20});
    // With light straight from above, the shadow covers x and z from -0.5 to 0.5. The point (0.2,
    // 0, -0.35) lies inside it and (3, 0, -3) well outside.
    box("Block", {0, 2, 0}, {0.5f, 0.5f, 0.5f, 1});
    // Just in front of the block's foot, in its shadow and in view below it.
    const Vec3 under = cam->worldToScreenPoint({0.2f, 0, -0.35f});
    const Vec3 open = cam->worldToScreenPoint({3, 0, -3});
    Image frame = drawFrame();
    const Color shaded = PixelAt(frame, int(under.x), int(under.y));
    const Color lit = PixelAt(frame, int(open.x), int(open.y));
    // The shaded spot must be at least 15 percent darker, which is more than rounding could cause.
    EXPECT_LT(shaded.r, lit.r * 0.85f);
    EXPECT_GT(Renderer::instance().stats().shadowCasters, 0);

    RenderSettings::instance().shadows = false;
    frame = drawFrame();
    const Color unshaded = PixelAt(frame, int(under.x), int(under.y));
    // Floor and light are unchanged, so without shadows the same pixel has to match the lit one.
    EXPECT_NEAR(unshaded.r, lit.r, 0.02f);
    EXPECT_EQ(Renderer::instance().stats().shadowCasters, 0);
}

TEST_F(Rendering, FogTurnsFarSurfacesToTheFogColour) {
    ORBIT_REQUIRE_GPU();
    Camera* cam = camera({0, 1, -2}, {0, 1, 0});
    // Keeps the wall, about 100 units away, inside the view range so that fog alone can hide it.
    cam->farClip = 500;
    auto* far = box("Far", {0, 1, 100}, {1, 0, 0, 1}, {400, 400, 1});
    far->getComponent<MeshRenderer>()->material().unlit = true;
    EXPECT_TRUE(close(centre(drawFrame()), {1, 0, 0, 1}));
    RenderSettings& s = RenderSettings::instance();
    s.fog = true;
    s.fogColor = {0, 1, 0, 1};
    s.fogStart = 10;
    s.fogEnd = 50;
    // The wall is beyond fogEnd, so the fog replaces its red completely, even though the material
    // is unlit.
    EXPECT_TRUE(close(centre(drawFrame()), {0, 1, 0, 1}));
    s.fogEnd = 190;  // halfway at 100
    // The wall's front is 101.5 from the camera: (101.5 - 10) / (190 - 10) is about 0.51, an even
    // mix of red and green within the wider tolerance.
    EXPECT_TRUE(close(centre(drawFrame()), {0.5f, 0.5f, 0, 1}, 0.05f));
}

TEST_F(Rendering, TransparentSurfacesBlendOverWhatIsBehind) {
    ORBIT_REQUIRE_GPU();
    camera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    auto* back = box("Back", {0, 0, 2}, {1, 0, 0, 1}, {4, 4, 1});
    back->getComponent<MeshRenderer>()->material().unlit = true;
    auto* glass = box("Glass", {0, 0, 0}, {0, 0, 1, 0.5f});
    Material& m = glass->getComponent<MeshRenderer>()->material();
    m.unlit = true;
    m.transparent = true;
    // Half of the blue glass over the red behind it: 0.5 * (0,0,1) + 0.5 * (1,0,0). Red is missing
    // if the glass hides the back box instead of blending with it.
    EXPECT_TRUE(close(centre(drawFrame()), {0.5f, 0, 0.5f, 1}));
}

TEST_F(Rendering, LinesAndParticlesShowUp) {
    ORBIT_REQUIRE_GPU();
    Camera* cam = camera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    auto* line = make("Line")->addComponent<LineRenderer>();
    line->points = {{-3, 1, 0}, {3, 1, 0}};
    line->width = 0.5f;
    line->color = {1, 1, 0, 1};
    SceneObject* fx = make("Sparks");
    fx->setPosition({0, -1, 0});
    auto* ps = fx->addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = {0, 1, 1, 1};
    ps->size = {1, 1};
    // Without speed the particle stays at the object's position, where its pixel is looked up.
    ps->speed = {0, 0};
    ps->colorOverLife = {1, 1, 1, 1};
    ps->emit(1);
    const Image frame = drawFrame();
    const Vec3 onLine = cam->worldToScreenPoint({1, 1, 0});
    const Vec3 onSpark = cam->worldToScreenPoint({0, -1, 0});
    EXPECT_TRUE(close(PixelAt(frame, int(onLine.x), int(onLine.y)), {1, 1, 0, 1}));
    // The soft spot is full at its centre.
    EXPECT_TRUE(close(PixelAt(frame, int(onSpark.x), int(onSpark.y)), {0, 1, 1, 1}, 0.1f));
    EXPECT_EQ(Renderer::instance().stats().particles, 1);
    // The spark is one unit wide around y -1 and ends at -1.5, so y -2 must show the black
    // background.
    const Vec3 offSpark = cam->worldToScreenPoint({0, -2, 0});
    EXPECT_TRUE(close(PixelAt(frame, int(offSpark.x), int(offSpark.y)), {0, 0, 0, 1}));
}

TEST_F(Rendering, ScreenCapturesWithoutAFrameSayWhy) {
    ORBIT_REQUIRE_GPU();
    Log::Capture log;
    // With the renderer stopped there is no frame to read, so the request must end in a log entry
    // and a count of 0.
    Renderer::instance().stop();
    std::string path = ORBIT_BINARY_DIR;
    path += "/test-output/never.png";  // appended: GCC 12 misreads literal-plus-string here
    Capture::screenshot(path);
    EXPECT_EQ(Capture::writePending(), 0);
    EXPECT_TRUE(log.contains("never.png not written"));
    std::string error;
    // The renderer belongs to the whole suite, so it has to run again for the tests that follow
    // and for the suite's teardown.
    ASSERT_TRUE(Renderer::instance().start(&Window::glProcAddress, error)) << error;
}

}  // namespace
