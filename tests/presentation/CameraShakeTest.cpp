/*
 * Drives a camera shaker frame by frame and measures how far the camera strays from its rest
 * place, when it comes back and when the shaker switches itself off. The fixture puts the camera
 * at rest before adding the component, because the component reads its rest place from there.
 * Distances are taken in the camera's local space, so the pivot above it can move at the same
 * time.
 */
#include "presentation/CameraShake.h"
#include "support/GameFixture.h"

using namespace platform;
using game::CameraShake;

namespace {

class Shake : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        camera->object().setLocalPosition(rest);
        shake = camera->object().addComponent<CameraShake>();
        step();
    }
    const Vec3 rest{0, 0.5f, -1};
    CameraShake* shake = nullptr;
};

TEST_F(Shake, TakesTheCamerasRestPlaceWhenCreated) {
    EXPECT_EQ(shake->camTransform.get(), &camera->object());
    EXPECT_EQ(shake->originalPos, rest);
}

TEST_F(Shake, AShakeOfNoDurationPutsTheCameraBackNextFrameAndSwitchesOff) {
    camera->object().setLocalPosition({3, 3, 3});  // left off its rest place
    shake->shakeDuration = 0;
    shake->setEnabled(true);
    step();
    EXPECT_EQ(camera->object().localPosition(), rest);
    EXPECT_FALSE(shake->enabled());
    EXPECT_EQ(shake->shakeDuration, 0);
}

TEST_F(Shake, ShakesWithinItsRadiusForItsTimeThenRestsExactly) {
    shake->decreaseFactor = 2;
    shake->ShakeCam(0.25f, 0.5f);  // runs down twice as fast: 0.25 s of shaking
    ASSERT_TRUE(shake->enabled());
    int shaking = 0;
    bool moved = false;
    // The cap of 120 frames ends the loop if the shake never switches off; the frame count check
    // below then fails.
    while (shake->enabled() && shaking < 120) {
        step();
        ++shaking;
        const float off = math::Distance(camera->object().localPosition(), rest);
        EXPECT_LE(off, 0.25f + 1e-5f);
        // Staying within the radius would also hold for a camera that stands still.
        moved = moved || off > 0.01f;
    }
    EXPECT_TRUE(moved);
    // 15 frames of shake (one more if the float sum stops just short of 0), then the frame that puts
    // the camera back.
    EXPECT_NEAR(shaking, 16, 1);
    EXPECT_EQ(camera->object().localPosition(), rest);
    EXPECT_LT(shake->shakeDuration, 1e-6f);
}

TEST_F(Shake, ShakesUnderThePivotWhileTheRigEasesIt) {
    cam->ShowcaseTimestamp = Time::time() + 10;  // the pivot glides to the showcase anchor
    shake->ShakeCam(0.2f, 0.5f);
    // 25 frames are about 0.42 s, so they fall within the 0.5 s asked for; the 40 after them run
    // past it.
    for (int i = 0; i < 25; ++i) {
        step();
        EXPECT_LE(math::Distance(camera->object().localPosition(), rest), 0.2f + 1e-5f);
    }
    step(40);
    EXPECT_EQ(camera->object().localPosition(), rest) << "back at rest under a pivot that moved";
    EXPECT_FALSE(shake->enabled());
    step(200);
    EXPECT_NEAR(math::Distance(pivot->localPosition(), anchors["ShowcaseView"]->localPosition()), 0, 0.01f)
        << "the rig's easing was not disturbed";
}

}  // namespace
