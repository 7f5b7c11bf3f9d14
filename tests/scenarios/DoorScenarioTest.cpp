// The shipped game, headless and in this process: the first customers take the place by the street
// door, which swings its leaves out toward the street, away from them, creaks, and shuts again once
// they have moved up the line.

#include "customers/Door.h"
#include "customers/DoorObj.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "scenarios/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

TEST(DoorScenario, TheStreetDoorSwingsAwayFromTheCustomersByItCreaksAndShutsAgain) {
    const std::string dir = testing_support::FreshFolder("door");
    int openings = 0, closings = 0, frontOpenings = 0;
    float widest = 0;
    bool wasOpen = false, playing = false;
    const auto hook = FrameLoop::instance().addHook(FramePhase::Input, [&] {
        SceneObject* frame = World::instance().findObject("GameplayWorld/MelonDock/StreetDoor");
        game::Door* door = frame ? frame->getComponent<game::Door>() : nullptr;
        if (!door) return;
        if (door->IsOpen != wasOpen) ++(door->IsOpen ? openings : closings);
        wasOpen = door->IsOpen;
        for (const Ref<game::DoorObj>& leaf : door->doors) {
            widest = std::max(widest, math::Angle(leaf->object().localRotation(), math::kIdentity));
            if (leaf->IsOpen && leaf->IsFront) ++frontOpenings;
        }
        const bool nowPlaying = door->DoorSound && door->DoorSound->isPlaying();
        playing = playing || nowPlaying;
    });
    const int code = App().run(
        {"--headless", "--data-dir", dir, "--assets", ORBIT_SOURCE_DIR "/assets", "--seconds", "13"});
    FrameLoop::instance().removeHook(hook);
    ASSERT_EQ(code, 0);
    EXPECT_GE(openings, 1);
    EXPECT_GE(closings, 1) << "it shut again by itself";
    EXPECT_EQ(frontOpenings, 0) << "customers come in on the inner side, so the leaves swing out";
    EXPECT_GT(widest, 70) << "the leaves swung well open";
    EXPECT_TRUE(playing) << "and creaked";
}

}  // namespace
