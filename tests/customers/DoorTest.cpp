// Doors: the leaves swing away from whoever comes, keep their side while asked again, reopen toward a
// new caller while closing, wobble as they swing and come to rest shut; a locked door stays shut and
// silent; the door sounds once as it opens and once as it starts to close.

#include "customers/Door.h"
#include "customers/DoorObj.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progression/LevelLock.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;
using game::Door;
using game::DoorObj;

namespace {

// Two leaves hinged one unit to either side of the door's middle, driven by asking the door to
// open on chosen frames. Stored numbers outlive a single test, so they are cleared on the way in
// and on the way out.
class Doors : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PrefStore::instance().reset();
        // Turned a quarter, so that only the door's own frame tells the sides apart.
        SceneObject* frame = make("Door");
        frame->setPosition({4, 0, 2});
        frame->setEulerAngles({0, 90, 0});
        door = frame->addComponent<Door>();
        for (float side : {-1.0f, 1.0f}) {
            SceneObject* hinge = make("Leaf", frame);
            hinge->setLocalPosition({side, 0, 0});
            DoorObj* leaf = hinge->addComponent<DoorObj>();
            // The sign follows the hinge, -90 for the leaf at -1 and 90 for the one at 1, so both
            // leaves swing to the same side of the door.
            leaf->FrontOpenRot = {0, 90 * side, 0};
            leaf->BackOpenRot = {0, -90 * side, 0};
            door->doors.push_back(leaf);
        }
        door->DoorSound = frame->addComponent<AudioSource>();
        door->DoorSound->setClip(AudioClip::named("Creak"));
        step();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        EngineFixture::TearDown();
    }

    DoorObj& Leaf(int i) const { return *door->doors[static_cast<size_t>(i)]; }
    // Where a person stands `local` units along the door's own z.
    Vec3 Person(float local) const { return door->object().transformPoint({0, 0, local}); }
    // Degrees between a leaf and one of its poses.
    static float Off(const DoorObj& leaf, Vec3 euler) {
        return math::Angle(leaf.object().localRotation(), math::Euler(euler));
    }

    // Frames with the person asking each frame; counts the door's sounds as they start.
    void Frames(int n, const Vec3* person) {
        for (int i = 0; i < n; ++i) {
            if (person) door->OpenDoor(*person);
            step();
            const bool playing = door->DoorSound->isPlaying();
            const float played = door->DoorSound->playTime();
            // A start is either playing after silence or a play time lower than on the last frame,
            // since a sound started again while it still rings never falls silent in between. Both
            // memories last between calls, so a sound carried over is not counted twice.
            if (playing && (!wasPlaying_ || played < lastPlayed_)) ++sounds;
            wasPlaying_ = playing;
            lastPlayed_ = played;
        }
    }

    Door* door = nullptr;
    int sounds = 0;

private:
    bool wasPlaying_ = false;
    float lastPlayed_ = 0;
};

TEST_F(Doors, TheLeavesSwingAwayFromTheSideThePersonComesFrom) {
    struct Case {
        float local;
        bool front;
    };
    for (Case c : {Case{-1.5f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.local);
        SetUp();
        // Worked out after SetUp, because the point is measured from the door that SetUp has just
        // replaced.
        const Vec3 at = Person(c.local);
        Frames(90, &at);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Leaf(i).IsOpen);
            EXPECT_EQ(Leaf(i).IsFront, c.front);
            EXPECT_LT(Off(Leaf(i), c.front ? Leaf(i).FrontOpenRot : Leaf(i).BackOpenRot), 3)
                << "open, the wobble died down";
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Doors, FrontOpenOpensFromTheDoorItselfSoToTheBack) {
    // No position is given here, and the leaves take the same side as for a person on the door's
    // positive z.
    door->FrontOpen();
    step();
    EXPECT_TRUE(Leaf(0).IsOpen);
    EXPECT_FALSE(Leaf(0).IsFront);
}

TEST_F(Doors, AnOpenLeafKeepsItsSideAndARequestWhileClosingReopensTowardTheNewSide) {
    const Vec3 front = Person(-1), back = Person(1);
    Frames(20, &front);
    Frames(20, &back);
    EXPECT_TRUE(Leaf(0).IsFront) << "asked again within half a second, it keeps its side";
    // A leaf is held for 30 frames after the last request, so 40 frames without one leave it about
    // ten frames into its closing second, far from shut.
    Frames(40, nullptr);
    EXPECT_FALSE(Leaf(0).IsOpen) << "closing";
    EXPECT_GT(Leaf(0).closedtimestamp, 0);
    Frames(1, &back);
    EXPECT_TRUE(Leaf(0).IsOpen);
    EXPECT_FALSE(Leaf(0).IsFront);
    Frames(90, &back);
    EXPECT_LT(Off(Leaf(0), Leaf(0).BackOpenRot), 3);
}

TEST_F(Doors, ALeafWobblesByTwentyFifteenTenAndFiveDegreesAndComesToRestShut) {
    const Vec3 at = Person(-1);
    std::vector<float> offsets;
    for (int i = 0; i < 70; ++i) {
        door->OpenDoor(at);
        step();
        const float y = Leaf(0).Bounce.y;
        // Only changes are kept, so 70 frames shrink to the five values below: the sign flips each
        // time and the size drops by 5.
        if (offsets.empty() || offsets.back() != y) offsets.push_back(y);
    }
    EXPECT_EQ(offsets, (std::vector<float>{-20, 15, -10, 5, 0}));
    offsets.clear();
    int frames = 0;
    for (; frames < 200 && Leaf(0).tickEnabled(); ++frames) {
        step();
        const float y = Leaf(0).Bounce.y;
        // Zeros are left out because the held leaf reads 0 until it begins to close.
        if (y != 0 && (offsets.empty() || offsets.back() != y)) offsets.push_back(y);
    }
    EXPECT_NEAR(frames, 30 + 60, 2) << "held half a second, then a second of closing";
    ASSERT_GE(offsets.size(), 3u) << "closing wobbles again";
    // The sign is ignored for the first swing; the next two are measured against it, giving 15 the
    // other way and 10 the same way.
    EXPECT_FLOAT_EQ(std::fabs(offsets[0]), 20) << "from the full size";
    EXPECT_FLOAT_EQ(offsets[1], -offsets[0] * 0.75f) << "and dies out as the leaf comes to rest";
    EXPECT_FLOAT_EQ(offsets[2], offsets[0] * 0.5f);
    EXPECT_FALSE(Leaf(0).tickEnabled()) << "at rest it stops ticking";
    EXPECT_LT(Off(Leaf(0), {0, 0, 0}), 1e-3f);
    EXPECT_FALSE(door->IsOpen);
}

TEST_F(Doors, TheDoorSoundsOnceAsItOpensAndOnceAsItStartsToClose) {
    const Vec3 at = Person(2);
    // Asking on each of 60 frames would give 60 starts if the door sounded per request. The 120
    // frames after it cover 30 of holding and 60 of closing.
    Frames(60, &at);
    EXPECT_EQ(sounds, 1);
    Frames(120, nullptr);
    EXPECT_EQ(sounds, 2);
    EXPECT_FALSE(door->IsOpen);
}

TEST_F(Doors, ALockedDoorNeitherOpensNorSounds) {
    SceneObject* lockObj = make("Lock");
    auto* lock = lockObj->addComponent<game::LevelLock>();
    lock->TheLevel = 3;
    door->_LevelLock = lock;
    Prefs::setInt("ActiveTask", 2);
    const Vec3 at = Person(-1);
    Frames(30, &at);
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(door->IsOpen);
    EXPECT_FALSE(Leaf(0).IsOpen);
    EXPECT_LT(Off(Leaf(0), {0, 0, 0}), 1e-3f);
    // The stored number equals the lock's level here, so reaching it is enough; 2 was one short.
    Prefs::setInt("ActiveTask", 3);
    Frames(30, &at);
    EXPECT_EQ(sounds, 1) << "opened as the task count reached the lock";
    EXPECT_TRUE(Leaf(0).IsOpen);
}

}  // namespace
