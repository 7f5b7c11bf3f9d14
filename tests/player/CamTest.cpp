/*
 * Drives the follow camera through a small game world frame by frame and checks where its root,
 * its pivot and its labels end up. The root follows the target plus an offset, while the pivot
 * eases toward one of several named anchors chosen from the camera's flags and the open panels.
 * Tests set a state, advance some frames and then compare, so the frame counts matter: 60 frames
 * are one second. Conditions that are reached by easing are checked with a tolerance or after
 * enough frames to settle.
 */
#include "support/GameFixture.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"

#include <functional>

using namespace platform;

namespace {

class FollowCamera : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        upgradePanel = make("UpgradeHud");
        // Comes after build(), because gm is used just below. The panel is switched off before the
        // first step so that no test starts with the upgrade view chosen.
        auto* upgrades = make("UpgradeManager")->addComponent<game::UpgradeManager>();
        upgrades->UpgradeHud = upgradePanel->addComponent<game::UpgradeHud>();
        gm->upgradeManager = upgrades;
        upgradePanel->setActive(false);
        step();
    }
    SceneObject* upgradePanel = nullptr;
};

TEST_F(FollowCamera, TheAnchorAndCullingMaskFollowTheirPriority) {
    struct Case {
        bool closeView, showcase, upgrade, locker;
        const char* anchor;
        uint32_t mask;  // 0xff: left as it was
    };
    // Close view comes first, then a showcase, then the upgrade panel, then the locker; close view
    // and showcase together have an anchor of their own. The mask becomes 0x2 only when the locker
    // is open alone.
    const Case cases[] = {
        {false, false, false, false, "DefaultPos", 0x1},
        {false, false, false, true, "UpgradeView", 0x2},
        {false, false, true, true, "UpgradeView", 0x1},   // the upgrade panel beats the locker
        {false, true, true, true, "ShowcaseView", 0xff},  // a running showcase ignores panels and mask
        {true, false, true, true, "CloseView", 0xff},
        {true, true, false, false, "CloseViewShowcaseview", 0xff},
    };
    for (const Case& c : cases) {
        cam->IsCloseView = c.closeView;
        // The timestamp is the moment the showcase ends, so 10 seconds ahead keeps it running and
        // 0 means it is over.
        cam->ShowcaseTimestamp = c.showcase ? Time::time() + 10 : 0;
        upgradePanel->setActive(c.upgrade);
        panels["LockerHud"]->setActive(c.locker);
        // Reset for each case, so that a mask left alone shows as 0xff and not as the value of the
        // case before.
        camera->cullingMask = 0xff;
        step();
        EXPECT_EQ(cam->PivotTarget.get(), anchors[c.anchor]) << c.anchor;
        EXPECT_EQ(camera->cullingMask, c.mask) << c.anchor;
    }
}

TEST_F(FollowCamera, ThePivotEasesTowardItsAnchorEvenWithoutATarget) {
    // The player is cleared as well, since the camera takes it as its target when it has no other.
    cam->Target.reset();
    gm->ThePlayer.reset();
    SceneObject& root = cam->object();
    root.setPosition({3, 0, 3});
    step(120);
    EXPECT_EQ(root.position(), Vec3(3, 0, 3)) << "nothing to follow: the root stays";
    EXPECT_NEAR(math::Distance(pivot->localPosition(), anchors["DefaultPos"]->localPosition()), 0, 0.01);
}

TEST_F(FollowCamera, FollowsThePlayerWithItsOffsetAndNeverOvershoots) {
    cam->Offset = {0, 0, -2};
    player->object().setPosition({10, 0, 0});
    float lastGap = 1e9f;
    // At a rate of 10 per second each frame closes about a sixth of the gap. From roughly 10
    // units, 60 frames leave well under 0.01. On the way the gap may not grow, and x may not pass
    // the goal.
    for (int i = 0; i < 60; ++i) {
        step();
        Vec3 goal = player->object().position() + cam->Offset;
        float gap = math::Distance(cam->object().position(), goal);
        ASSERT_LE(gap, lastGap + 1e-4f);
        lastGap = gap;
        ASSERT_LE(cam->object().position().x, goal.x + 1e-4f);
    }
    EXPECT_LT(lastGap, 0.01f);
}

TEST_F(FollowCamera, AShowcaseGlidesAtHalfRateThenReturnsAtTheFullRate) {
    // Lets the camera come to rest at the player first, so that the single step measured below is
    // due to the showcase alone.
    step(30);
    SceneObject* poi = make("Poi");
    poi->setPosition({20, 0, 0});
    cam->ShowcasePoi(poi, 1.0f);
    const Vec3 start = cam->object().position();
    step();
    const float halfStep = math::Distance(cam->object().position(), start);
    // 20 units times 10 * 0.5 / 60 is about 1.67 for the first frame.
    EXPECT_NEAR(halfStep, 20 * math::Clamp01(10 * 0.5f / 60), 0.05) << "half the follow rate, no offset";
    EXPECT_EQ(cam->Target.get(), poi);
    EXPECT_EQ(cam->PivotTarget.get(), anchors["ShowcaseView"]);
    // Together with the frame above this makes 61, just past the showcase's one second.
    step(60);
    EXPECT_EQ(cam->Target.get(), &player->object()) << "after the showcase the player is the target again";
    step(60);
    EXPECT_LT(math::Distance(cam->object().position(), player->object().position() + cam->Offset), 0.01);
    EXPECT_EQ(cam->PivotTarget.get(), anchors["DefaultPos"]);
}

TEST_F(FollowCamera, PanForwardLeansTheOffsetAlongTheTargetsFacing) {
    cam->CameraPanForward = true;
    player->object().setEulerAngles({0, 90, 0});
    step(120);
    // Turned by 90 degrees the player faces along x, so the offset eases to 2 units that way and z
    // fades out.
    EXPECT_NEAR(cam->Offset.x, 2, 0.01);
    EXPECT_NEAR(cam->Offset.z, 0, 0.01);
}

TEST_F(FollowCamera, AnimalViewActsOnlyInCloseViewAndHoldsThePivot) {
    SceneObject* animal = make("Animal");
    animal->setPosition({10, 0, 10});
    // The pivot must be at rest, or its own easing would be mistaken for a turn toward the animal.
    step(120);
    const Quat before = pivot->rotation();
    cam->AnimalView(animal);
    EXPECT_EQ(cam->AnimalViewTimestamp, 0) << "outside close view nothing changes";
    EXPECT_LT(math::Angle(pivot->rotation(), before), 1e-3);

    cam->IsCloseView = true;
    step(120);
    cam->AnimalView(animal);
    // 0.3 seconds are 18 frames. The 10 frames below stay inside that hold, and the 20 after them
    // go beyond it.
    const float held = Time::time() + 0.3f;
    EXPECT_NEAR(cam->AnimalViewTimestamp, held, 1e-5);
    // Taken after AnimalView, so it is the held position and not the anchor's.
    const Vec3 local = pivot->localPosition();
    step(10);  // under 0.3 s: the anchor easing waits
    EXPECT_EQ(pivot->localPosition(), local);
    step(20);
    EXPECT_NE(pivot->localPosition(), local) << "0.3 s later the pivot eases back to its anchor";
}

TEST_F(FollowCamera, LabelsTurnToFaceTheMainCamera) {
    step(60);
    SceneObject* stand = make("Stand");
    stand->setPosition({4, 0, 4});
    SceneObject* label = make("Label", stand);
    label->setLocalPosition({0, 1, 0});
    label->addComponent<game::CamLookAt>();
    // Turned by hand every frame, the way a label did before it learnt to skip turns that change nothing.
    SceneObject* twin = make("Twin", stand);
    // Same parent and same place as the label, so an equal aim gives an equal local rotation, and
    // the two can be compared exactly.
    twin->setLocalPosition({0, 1, 0});
    step();
    Vec3 toCamera = math::Normalized(camera->object().position() - label->position());
    // Allows an error of less than one degree.
    EXPECT_GT(glm::dot(label->forward(), toCamera), 0.9999f);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing moves", [] {}},
        {"the camera follows the player",
         [&] {
             player->object().setPosition({-3, 0, 2});
         }},
        {"the stand moves",
         [&] {
             stand->setPosition({5, 0.5f, 2});
         }},
        {"the stand turns",
         [&] {
             // The label's world direction should stay, so its local rotation has to change to
             // make up for the stand's turn.
             stand->setRotation(math::Euler({0, 40, 0}));
         }},
        {"the label is turned by something else",
         [&] {
             // Only the label is turned, not the twin. Neither the camera nor the stand has moved,
             // so the label has to notice that its own rotation was changed and undo it.
             label->setLocalRotation(math::Euler({10, 0, 0}));
         }},
        {"the label is moved on its stand",
         [&] {
             label->setLocalPosition({0.5f, 1, 0});
             // The twin moves too, otherwise the two would look at the camera from different
             // places.
             twin->setLocalPosition({0.5f, 1, 0});
         }},
    };
    // Each change is made with the camera at rest, then followed until the camera rests again.
    auto settle = [&](const char* what) {
        Vec3 last = camera->object().position();
        for (int frame = 0; frame < 2000; ++frame) {
            step();
            // Done after the step, with the camera's final position for this frame. The exact
            // match therefore fails if the label turned before the camera moved.
            twin->lookAt(camera->object().position());
            ASSERT_EQ(label->localRotation(), twin->localRotation()) << what << ", frame " << frame;
            // At rest means the same position in two frames running. The frame check makes at
            // least two frames run after a change, even if the camera did not move at all.
            if (camera->object().position() == last && frame > 0) return;
            last = camera->object().position();
        }
        // A limit of 2000 frames turns endless drifting into a failure. It leaves only this
        // lambda, so the remaining cases still run.
        FAIL() << what << ": the camera never comes to rest";
    };
    settle("the first frames");
    for (const Case& c : cases) {
        c.change();
        settle(c.what);
        toCamera = math::Normalized(camera->object().position() - label->position());
        EXPECT_GT(glm::dot(label->forward(), toCamera), 0.9999f) << c.what;
    }
}

}  // namespace
