// The GL context going away under whatever still holds its objects: the bench and the test
// programs keep meshes in static caches that die after the window, and a crash there comes after
// every check has passed.

#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace platform;

namespace {

class RenderTeardown : public testing_support::EngineFixture {
protected:
    static constexpr int kSize = 64;
    const Color clear{0, 0, 1, 1};

    bool open(std::string& error) {
        WindowSettings settings;
        settings.width = kSize;
        settings.height = kSize;
        settings.offscreen = true;
        return window.open(settings, error) && Renderer::instance().start(&Window::glProcAddress, error);
    }
    // An unlit red box filling the middle of the frame, in front of a blue clear.
    void stage(std::shared_ptr<Mesh> mesh) {
        Screen::set(kSize, kSize, 1.0f);
        SceneObject* box = make("Box");
        auto* r = box->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        auto material = Material::create(Color{1, 0, 0, 1});
        material->unlit = true;
        r->setSharedMaterial(material);
        SceneObject* eye = make("Camera");
        eye->setPosition({0, 0, 3});
        eye->lookAt({0, 0, 0});
        auto* camera = eye->addComponent<Camera>();
        camera->isMain = true;
        camera->clearColor = clear;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Renderer::instance().stop();
        window.close();
    }

    Window window;
};

TEST_F(RenderTeardown, AContextClosedUnderTheRendererDropsItsObjectsAndTheNextContextDraws) {
    std::string error;
    ASSERT_TRUE(open(error)) << error;
    auto mesh = std::make_shared<Mesh>();
    {
        Mesh::Builder build(*mesh);
        build.box(Vec3{0}, Vec3{1});
        build.finish();
    }
    stage(mesh);
    Renderer::instance().renderFrame();
    ASSERT_NE(mesh->gpu().vao, 0u) << "the frame uploaded the mesh";

    // The wrong order on purpose: the window first, the renderer and the mesh after.
    world().clear();
    window.close();
    EXPECT_FALSE(gl::loaded()) << "no GL call may reach a context that is gone";
    EXPECT_FALSE(Renderer::instance().running());
    mesh.reset();  // its destructor must not call into the closed context

    ASSERT_TRUE(open(error)) << error;
    stage(Mesh::builtin("Box"));
    Renderer::instance().renderFrame();
    Image frame;
    ASSERT_TRUE(Renderer::instance().readFrame(frame)) << "the renderer started over in the new context";
    const Color middle = frame.colorAt(kSize / 2, kSize / 2);
    EXPECT_NEAR(middle.r, 1.0f, 0.02f);
    EXPECT_NEAR(middle.b, 0.0f, 0.02f);
    const Color corner = frame.colorAt(1, 1);
    EXPECT_NEAR(corner.b, 1.0f, 0.02f);
}

}  // namespace
