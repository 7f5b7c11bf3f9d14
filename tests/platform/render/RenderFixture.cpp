/*
 * Opens one off-screen window and renderer for a whole suite and gives the tests short ways to
 * fill a scene, draw it and measure the picture. Each test starts from the base fixture's setup
 * with the screen size put back. The window pointer doubles as the sign that GL is available,
 * which ORBIT_REQUIRE_GPU reads.
 */
#include "RenderFixture.h"

#include "platform/render/DirectionalLight.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Renderer.h"

#include <set>

using namespace platform;

namespace testing_support {

Window* RenderFixture::window_ = nullptr;

void RenderFixture::SetUpTestSuite() {
    auto* w = new Window();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.offscreen = true;
    std::string error;
    // The window comes first, because the renderer loads its GL functions through it; if opening
    // fails, the renderer is not started.
    if (!w->open(settings, error) || !Renderer::instance().start(&Window::glProcAddress, error)) {
        // Setup returns with window_ still null, so tests that ask for the GPU fail with a message
        // instead of drawing.
        ADD_FAILURE() << "off-screen GL: " << error;
        delete w;
        return;
    }
    window_ = w;
}

void RenderFixture::TearDownTestSuite() {
    // Whatever may hold GL objects goes before the window, since deleting the window takes the
    // context with it.
    World::instance().clear();
    Draw2D::clearTextures();
    Renderer::instance().stop();
    delete window_;
    window_ = nullptr;
}

void RenderFixture::SetUp() {
    EngineFixture::SetUp();
    Draw2D::discard();
    // A test may have chosen another size; screen coordinates must match the pixels of the frame
    // again.
    Screen::set(kWidth, kHeight, 1.0f);
}

Image RenderFixture::drawFrame() {
    Renderer::instance().renderFrame();
    Image image;
    // An ASSERT would not compile in a function that returns a value.
    EXPECT_TRUE(Renderer::instance().readFrame(image));
    return image;
}

SceneObject* RenderFixture::box(const std::string& name, Vec3 position, Color color, Vec3 scale, int layer) {
    SceneObject* o = World::instance().createObject(name);
    o->setPosition(position);
    o->setLocalScale(scale);
    o->setLayer(layer);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::builtin("Box");
    r->setSharedMaterial(Material::create(color));
    return o;
}

Camera* RenderFixture::camera(Vec3 position, Vec3 target, Color clear) {
    SceneObject* o = World::instance().createObject("Camera");
    o->setPosition(position);
    o->lookAt(target);
    auto* c = o->addComponent<Camera>();
    c->isMain = true;
    c->clearColor = clear;
    return c;
}

SceneObject* RenderFixture::sun(Vec3 euler) {
    SceneObject* o = World::instance().createObject("Sun");
    o->setEulerAngles(euler);
    o->addComponent<DirectionalLight>();
    return o;
}

ImageStats Measure(const Image& image) {
    ImageStats s;
    std::set<uint32_t> colors;
    double sum = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.at(x, y);
            // Packs the four channels into one key, so colours that differ in alpha alone count as
            // distinct. Opaque red becomes 0xFF0000FF.
            colors.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            if (p[3] == 0) ++s.transparentPixels;
        }
    }
    s.distinctColors = static_cast<int>(colors.size());
    // The weights above add up to 1, so a white pixel contributes 255 and the mean lies between 0
    // and 1. An empty image would divide by zero.
    s.meanLuminance = image.empty() ? 0 : sum / (double(image.width) * image.height * 255.0);
    return s;
}

Color PixelAt(const Image& image, int x, int yFromBottom) {
    // In an image 240 rows high, y 0 from the bottom is row 239.
    return image.colorAt(x, image.height - 1 - yFromBottom);
}

}  // namespace testing_support
