#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace platform;

namespace {

class CameraProjection : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::set(200, 100);
    }
    void TearDown() override {
        Screen::set(720, 1280);
        EngineFixture::TearDown();
    }
    Camera* camera(Vec3 position, Vec3 target, float fov = 90) {
        SceneObject* o = make("Camera");
        o->setPosition(position);
        o->lookAt(target);
        auto* c = o->addComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraProjection, KnownPointsLandOnKnownPixels) {
    // Looking along +z with a 90 degree vertical view on a 200 x 100 screen: at depth 10 the view is
    // 20 units tall and 40 wide.
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    const struct {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {100, 50, 10}},     // centre
        {{10, 0, 10}, {150, 50, 10}},    // +x is to the right
        {{0, 5, 10}, {100, 75, 10}},     // +y is up; pixels count from the bottom
        {{-20, -10, 10}, {0, 0, 10}},    // bottom-left corner
        {{20, 10, 10}, {200, 100, 10}},  // top-right corner
        {{0, 0, 2.5f}, {100, 50, 2.5f}},
    };
    for (const auto& c : cases)
        ExpectNear(cam->worldToScreenPoint(c.world), c.screen);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera has negative depth";
}

TEST_F(CameraProjection, AMovedAndTurnedCameraProjectsInItsOwnFrame) {
    Camera* cam = camera({0, 10, -10}, {0, 0, 0}, 60);
    const Vec3 centre = cam->worldToScreenPoint({0, 0, 0});
    ExpectNear(centre, {100, 50, std::sqrt(200.0f)});
    // The world's +x stays to the right for a camera looking forward and down.
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 0}).x, 100);
    // Points further along the world's +z are higher on the screen.
    EXPECT_GT(cam->worldToScreenPoint({0, 0, 3}).y, 50);
}

// The matrices are kept between calls: every change they depend on must reach the next point, bit
// for bit as if worked out afresh.
TEST_F(CameraProjection, EveryChangeOfTheCameraReachesTheNextPoint) {
    SceneObject* rig = make("Rig");
    Camera* cam = camera({0, 2, -10}, {0, 0, 0}, 60);
    cam->object().setParent(rig);
    const Vec3 point{1.5f, 0.25f, 3};
    auto fresh = [&] {
        const Vec4 view = cam->viewMatrix() * Vec4(point, 1);
        const Vec4 clip = cam->projectionMatrix() * view;
        return Vec3{(clip.x / clip.w * 0.5f + 0.5f) * float(cam->pixelWidth()),
                    (clip.y / clip.w * 0.5f + 0.5f) * float(cam->pixelHeight()), view.z};
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves = true;  // the pixel changes (the clip planes leave it where it is)
    };
    const Case cases[] = {
        {"nothing changes", [] {}, false},
        {"the camera moves",
         [&] {
             cam->object().setLocalPosition({1, 2, -9});
         }},
        {"the camera turns",
         [&] {
             cam->object().lookAt({2, 0, 0});
         }},
        {"the rig it hangs from moves",
         [&] {
             rig->setPosition({0, 1, 0});
         }},
        {"the rig turns",
         [&] {
             rig->setRotation(math::Euler({0, 10, 0}));
         }},
        {"the view widens", [&] { cam->fieldOfView = 75; }},
        {"the clip planes move",
         [&] {
             cam->nearClip = 1;
             cam->farClip = 50;
         },
         false},
        {"the screen widens", [] { Screen::set(300, 100); }},
        {"the screen grows taller", [] { Screen::set(300, 150); }},
    };
    Vec3 last = cam->worldToScreenPoint(point);
    for (const Case& c : cases) {
        c.change();
        const Vec3 got = cam->worldToScreenPoint(point);
        EXPECT_EQ(got, fresh()) << c.what;
        if (c.moves) {
            EXPECT_NE(got, last) << c.what;
        }
        last = got;
    }
}

TEST_F(CameraProjection, ScreenRaysPassBackThroughTheirPixels) {
    Camera* cam = camera({3, 4, -6}, {0, 1, 2}, 50);
    const Camera::Ray centre = cam->screenPointToRay({100, 50});
    ExpectNear(centre.direction, cam->object().forward());
    for (const Vec3 world : {Vec3{0, 1, 2}, Vec3{2, 0, 1}, Vec3{-1.5f, 2, 4}, Vec3{1, 3, -1}}) {
        const Vec3 pixel = cam->worldToScreenPoint(world);
        const Camera::Ray ray = cam->screenPointToRay({pixel.x, pixel.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The world point lies on the ray.
        const Vec3 toPoint = world - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        ExpectNear(ray.origin + ray.direction * along, world, 2e-3f);
        EXPECT_GT(along, 0);
        // And the depth round-trips back to the same point.
        ExpectNear(cam->screenToWorldPoint(pixel), world, 2e-3f);
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(centre.origin - cam->object().position(), cam->object().forward()), cam->nearClip,
                1e-4f);
}

TEST_F(CameraProjection, TheMainCameraIsTheFirstFlaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = camera({0, 0, 0}, {0, 0, 1});
    Camera* b = camera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), a);
    b->isMain = true;
    EXPECT_EQ(Camera::main(), b);
    b->object().setActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
