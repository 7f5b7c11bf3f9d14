/*
 * Walks a capsule character through small scenes of blocks and checks where it ends up, what it
 * reports touching and how fast it falls. A test usually lets the character settle on the floor,
 * clears the probe, then moves it a counted number of frames, so the probe's list holds just the
 * contacts of those moves. Expected positions are worked out from the sizes of the blocks, the
 * capsule's radius of 0.5 and the skin. Tests that loop over cases destroy their objects and step
 * once more, so that one case doesn't stand in the way of the next.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace platform;
using testing_support::PhysicsFixture;

namespace {

constexpr float kMillimetre = 1e-3f;
// A mover comes to rest this far from a surface, so expected positions add it to a ground height
// or take it off a wall distance.
constexpr float kSkin = 0.02f;  // the mover's default skin width

// Each test starts on a floor whose top is at y = 0. A character placed at height 0 therefore ends
// up at kSkin, not at 0, and has to settle before its position is compared.
class Mover : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor();
    }
    // Lets a character settle onto what is under it.
    static void settle(const Character& c) { walk(c, Vec3(0), 40); }
};

// The pad's top is at 0.05 + 0.05 = 0.1. Both characters start 0.3 above their ground, so they
// first have to fall onto it.
TEST_F(Mover, StandingStillReportsWhatItStandsOnEveryFrame) {
    block("Pad", {5, 0.05f, 0}, {2, 0.1f, 2});
    struct Case {
        Vec3 feet;
        const char* ground;
        float groundTop;
    };
    for (const Case& k : {Case{{0, 0.3f, 0}, "Floor", 0}, Case{{5, 0.4f, 0}, "Pad", 0.1f}}) {
        Character c = character(k.feet);
        settle(c);
        // Drops the contacts of the landing; from here the list is emptied every frame, so that a
        // missing report and a double one both show.
        c.probe->clear();
        for (int frame = 0; frame < 30; ++frame) {
            step();
            c.mover->simpleMove(Vec3(0));
            // Reported from inside the move call, once.
            ASSERT_THAT(c.probe->hits, ::testing::ElementsAre(k.ground)) << "frame " << frame;
            c.probe->clear();
            EXPECT_TRUE(c.mover->isGrounded());
            EXPECT_NEAR(c.object->position().y, k.groundTop + kSkin, kMillimetre);
        }
        EXPECT_NEAR(c.probe->lastNormal.y, 1, 1e-3f);
        // Even at rest the contact comes from a downward move, which is why standing still keeps
        // reporting the ground.
        EXPECT_NEAR(c.probe->lastDirection.y, -1, 1e-6f);
        EXPECT_EQ(c.probe->lastMover, c.mover);
        EXPECT_EQ(c.mover->verticalSpeed(), 0);
        EXPECT_NEAR(math::Length(c.mover->velocity()), 0, 1e-3f);
        world().destroy(c.object);
        step();
    }
}

TEST_F(Mover, FallsUnderGravityAndLands) {
    Character c = character({0, 5, 0});
    float expectedY = 5;
    float speed = 0;
    // The expected fall is worked out beside the mover's own: speed first, then height from the
    // new speed. Taking the height from the old speed would lag by 9.81 * kDt * kDt more each
    // frame. The 7 asked for upwards must not show in either.
    for (int frame = 0; frame < 20; ++frame) {
        step();
        EXPECT_FALSE(c.mover->simpleMove({3, 7, 0})) << "the vertical part of the velocity is dropped";
        speed -= 9.81f * kDt;
        expectedY += speed * kDt;
        EXPECT_NEAR(c.object->position().y, expectedY, kMillimetre);
        EXPECT_NEAR(c.mover->verticalSpeed(), speed, kMillimetre);
    }
    EXPECT_NEAR(c.object->position().x, 3 * 20 * kDt, kMillimetre);
    EXPECT_NEAR(c.mover->velocity().y, speed, 1e-2f);
    EXPECT_THAT(c.probe->hits, ::testing::IsEmpty());

    // Long enough to reach the floor from any height left; landing also sets the vertical speed
    // back to 0, or the next fall would start too fast.
    walk(c, Vec3(0), 60);
    EXPECT_TRUE(c.mover->isGrounded());
    EXPECT_EQ(c.mover->verticalSpeed(), 0);
    EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre);
}

TEST_F(Mover, StopsAtAWallOrAnotherCharacter) {
    struct Case {
        const char* obstacle;
    };
    // The wall's near face is 0.5 before its centre and the other character's side is 0.5 before
    // its own; the mover's radius adds another 0.5. One expected position, 2 - kSkin, thus serves
    // both.
    for (const char* obstacle : {"Wall", "Other"}) {
        // Both stop the mover's centre 1 + skin short of x = 3.
        SceneObject* thing = obstacle == std::string("Wall") ? &block("Wall", {3, 1, 0}, {1, 2, 10})->object()
                                                             : character({3, 0, 0}, "Other").object;
        Character c = character({0, 0, 0});
        settle(c);
        c.probe->clear();
        walk(c, {5, 0, 0}, 60);
        EXPECT_NEAR(c.object->position().x, 2 - kSkin, 2e-3f) << obstacle;
        EXPECT_NEAR(c.object->position().z, 0, 1e-3f) << obstacle;
        EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre) << obstacle;
        EXPECT_TRUE(c.mover->isGrounded());
        // The velocity is what the mover achieved, not the 5 it was asked for.
        EXPECT_NEAR(c.mover->velocity().x, 0, 0.05f) << obstacle;

        // Leaning on it, every move reports it and the floor, once each.
        c.probe->clear();
        // A single move, so a second entry for either name would be a double report. The order of
        // the two is left open.
        walk(c, {5, 0, 0}, 1);
        EXPECT_THAT(c.probe->hits, ::testing::UnorderedElementsAre("Floor", obstacle));
        world().destroy(c.object);
        world().destroy(thing);
        step();
    }
}

TEST_F(Mover, SlidesAlongAWallItMeetsAtFortyFiveDegrees) {
    BoxCollider* wall = block("Wall", {3, 1, 0}, {0.5f, 2, 30});
    wall->object().setEulerAngles({0, 45, 0});
    const Vec3 wallNormal = wall->object().right();  // across the thin side
    // Distance of the capsule's centre from the wall's middle plane, whichever side it is on. In
    // contact it is half the wall's thickness, the radius and the skin: 0.25 + 0.5 + 0.02 = 0.77.
    auto offWall = [&](const Character& c) {
        return std::abs(glm::dot(
            c.mover->object().transformPoint(c.mover->center) - wall->object().position(), wallNormal));
    };
    Character c = character({0, 0, 0});
    settle(c);
    // Only brings the character up to the wall; the slide is measured from there, so the approach
    // doesn't count in the distance.
    walk(c, {5, 0, 0}, 40);
    ASSERT_NEAR(offWall(c), 0.25f + 0.5f + kSkin, 2e-3f) << "against the wall";

    const Vec3 before = c.object->position();
    c.probe->clear();
    walk(c, {5, 0, 0}, 30);
    const Vec3 moved = c.object->position() - before;
    EXPECT_NEAR(offWall(c), 0.25f + 0.5f + kSkin, 2e-3f);
    // Of the 5 asked for, only the part along the wall is left: 5 * cos 45° is about 3.54 units
    // per second. The length alone would also fit a slide the wrong way, hence the check on x
    // below.
    EXPECT_NEAR(math::Length(moved), 5 * std::cos(45 * math::kDegToRad) * 30 * kDt, 0.02f);
    EXPECT_NEAR(glm::dot(moved, wallNormal), 0, 2e-3f);
    EXPECT_GT(moved.x, 0) << "it keeps going the way it was headed";
    EXPECT_NEAR(math::Length(c.mover->velocity()), 5 * std::cos(45 * math::kDegToRad), 0.05f);
    // Every move, once each: the wall it slides along and the floor.
    EXPECT_EQ(std::count(c.probe->hits.begin(), c.probe->hits.end(), "Wall"), 30);
    EXPECT_EQ(std::count(c.probe->hits.begin(), c.probe->hits.end(), "Floor"), 30);
    // 30 + 30 leaves no room for contacts with anything else.
    EXPECT_EQ(c.probe->hits.size(), 60u);
}

TEST_F(Mover, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    // One height on either side of the step offset of 0.3. The box is 6 wide around x = 5, so its
    // face is at x = 2 and a blocked capsule stops with its centre at 1.5 - kSkin.
    for (const Case& k : {Case{0.2f, true}, Case{0.6f, false}}) {
        BoxCollider* stepBox = block("Step", {5, k.height / 2, 0}, {6, k.height, 4});
        Character c = character({0, 0, 0});
        // The heights above were picked around this default; if it changes, the test should say so
        // here and not through a puzzling position.
        ASSERT_FLOAT_EQ(c.mover->stepOffset, 0.3f);
        settle(c);
        walk(c, {3, 0, 0}, 60);
        if (k.climbs) {
            EXPECT_NEAR(c.object->position().y, k.height + kSkin, kMillimetre) << k.height;
            // Climbing must cost hardly any forward way: the character is about where it would be
            // on flat ground.
            EXPECT_NEAR(c.object->position().x, 3, 0.1f) << k.height;
            EXPECT_EQ(c.probe->hits.back(), "Step");
        } else {
            EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre) << k.height;
            EXPECT_NEAR(c.object->position().x, 1.5f - kSkin, 2e-3f) << k.height;
        }
        EXPECT_TRUE(c.mover->isGrounded());
        world().destroy(c.object);
        world().destroy(&stepBox->object());
        step();
    }
}

// The two angles lie on either side of the default slope limit, which the test leaves alone.
TEST_F(Mover, WalksUpGentleRampsAndNotUpSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& k : {Case{25, true}, Case{60, false}}) {
        // A slab leaning up towards +x, its low edge sunk under the floor at x = 2.
        BoxCollider* ramp = block("Ramp", {0, 0, 0}, {8, 0.5f, 4});
        const float a = k.degrees * math::kDegToRad;
        ramp->object().setEulerAngles({0, 0, k.degrees});
        // Puts the low corner of the slab's upper face at (2, 0): from there the centre is 4 up
        // along the slope and 0.25 back through the thickness. At 25 degrees that is about (5.73,
        // 1.46). Without the thickness terms the edge would stick out of the floor as a small
        // step.
        ramp->object().setPosition(
            {2 + 4 * std::cos(a) + 0.25f * std::sin(a), 4 * std::sin(a) - 0.25f * std::cos(a), 0});
        Character c = character({0, 0, 0});
        settle(c);
        walk(c, {3, 0, 0}, 60);
        if (k.climbs)
            EXPECT_GT(c.object->position().y, 0.5f) << k.degrees;
        else
            EXPECT_LT(c.object->position().y, 0.3f) << k.degrees;
        world().destroy(c.object);
        world().destroy(&ramp->object());
        step();
    }
}

TEST_F(Mover, FallsOffAnEdge) {
    // The platform's top is at 1.5 + 0.5 = 2 and its edge at x = 2.
    block("Platform", {0, 1.5f, 0}, {4, 1, 4});
    Character c = character({0, 2, 0});
    settle(c);
    ASSERT_NEAR(c.object->position().y, 2 + kSkin, kMillimetre);
    bool leftTheEdge = false;
    float fastestFall = 0;
    // Walked one frame at a time, because being in the air and the speed of the fall can only be
    // seen on the way: landing resets both.
    for (int frame = 0; frame < 120; ++frame) {
        walk(c, {3, 0, 0}, 1);
        if (!c.mover->isGrounded()) leftTheEdge = true;
        fastestFall = std::min(fastestFall, c.mover->verticalSpeed());
    }
    EXPECT_TRUE(leftTheEdge);
    // From 2 units up, gravity alone reaches about 6.3 units per second.
    EXPECT_LT(fastestFall, -5.0f);
    EXPECT_TRUE(c.mover->isGrounded());
    EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre);
    // The edge at 2 plus the radius of 0.5: the capsule has cleared the platform entirely.
    EXPECT_GT(c.object->position().x, 2.5f);
    EXPECT_EQ(c.probe->hits.back(), "Floor");
}

TEST_F(Mover, AColliderMovedIntoTheMoverPushesItOutAndIsTouched) {
    Character c = character({0, 0, 0});
    settle(c);
    // A door leaf swings through where the character stands: 0.2 into its side.
    BoxCollider* door = block("Door", {0.5f, 1, 5}, {0.4f, 2, 3});
    door->object().setPosition({0.5f, 1, 0});
    c.probe->clear();
    walk(c, Vec3(0), 1);
    EXPECT_THAT(c.probe->hits, ::testing::UnorderedElementsAre("Door", "Floor"));
    // 0.3 - 0.5 - 0.02 = -0.22, so the push goes back the short way and not through the door.
    EXPECT_NEAR(c.object->position().x, 0.3f - 0.5f - kSkin, 2e-3f) << "out by the overlap and a skin";
    EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre);
    // Out of it, it stays put.
    walk(c, Vec3(0), 5);
    EXPECT_NEAR(c.object->position().x, -0.2f - kSkin, 2e-3f);
}

TEST_F(Mover, ASwitchedOffMoverNeitherMovesNorReports) {
    Character c = character({0, 0, 0});
    settle(c);
    c.probe->clear();
    c.mover->setEnabled(false);
    // Compared exactly below: a mover that is off must not write the position at all, not even to
    // apply gravity.
    const Vec3 parked = c.object->position();
    for (int frame = 0; frame < 10; ++frame) {
        step();
        EXPECT_FALSE(c.mover->simpleMove({5, 0, 0}));
    }
    EXPECT_EQ(c.object->position(), parked);
    EXPECT_THAT(c.probe->hits, ::testing::IsEmpty());
    EXPECT_FALSE(c.mover->isGrounded());

    // Placed elsewhere while off, it starts from there when switched back on.
    c.object->setPosition({-4, 0, 0});
    c.mover->setEnabled(true);
    // The distance is counted from -4, so a mover that had kept its old place would show at once.
    // Twelve moves give twelve contacts, the floor once in each.
    walk(c, {5, 0, 0}, 12);
    EXPECT_NEAR(c.object->position().x, -4 + 5 * 12 * kDt, kMillimetre);
    EXPECT_EQ(c.probe->hits.size(), 12u);

    // An inactive object's mover is off too.
    c.object->setActive(false);
    step();
    EXPECT_FALSE(c.mover->simpleMove({5, 0, 0}));
    EXPECT_NEAR(c.object->position().x, -4 + 5 * 12 * kDt, kMillimetre);
}

TEST_F(Mover, ATeleportMovesTheMoverWithItsObject) {
    // The roof's top is at 2.5 + 0.5 = 3, so the character placed at 3.5 has half a unit to fall.
    block("Roof", {20, 2.5f, 0}, {4, 1, 4});
    Character c = character({0, 0, 0});
    settle(c);

    // Written straight into the transform between two moves.
    c.object->setPosition({20, 3.5f, 0});
    walk(c, Vec3(0), 20);
    // Still at 20: the next move starts from the written position and doesn't pull the object back
    // to where the mover last was.
    EXPECT_NEAR(c.object->position().x, 20, kMillimetre);
    EXPECT_NEAR(c.object->position().y, 3 + kSkin, kMillimetre);
    EXPECT_EQ(c.probe->hits.back(), "Roof");

    // Written by a contact handler during a move (a portal): the write stands.
    block("Portal", {20, 3.55f, 3}, {4, 0.1f, 2});
    c.probe->teleportOn = "Portal";
    c.probe->teleportTo = {-10, 0.5f, -10};
    int frames = 0;
    // The jump to x = -10 ends the loop; the frame limit keeps a missed contact from looping
    // forever.
    while (c.object->position().x > 0 && frames++ < 60)
        walk(c, {0, 0, 5}, 1);
    ASSERT_LT(frames, 60) << "never reached the portal";
    // Compared exactly: the move that was under way must not write its own end position over the
    // handler's, nor add the rest of its way to it.
    EXPECT_EQ(c.object->position(), Vec3(-10, 0.5f, -10));
    settle(c);
    EXPECT_NEAR(c.object->position().x, -10, kMillimetre);
    EXPECT_NEAR(c.object->position().z, -10, kMillimetre);
    EXPECT_NEAR(c.object->position().y, kSkin, kMillimetre);
}

}  // namespace

namespace {

// Colliders hanging on the character have to follow in the collision world as part of the move
// itself, directly under it, deeper down, or attached while it is already walking.
TEST_F(Mover, CollidersItCarriesAreWhereItIsRightAfterItsMove) {
    struct Case {
        const char* name;
        bool inAHand;     // under a child of the character rather than the character itself
        bool pickedUpAt;  // carried only from frame 10 on
    };
    for (const Case& k :
         {Case{"carried", false, false}, Case{"in a hand", true, false}, Case{"picked up", false, true}}) {
        Character c = character({0, 0, 0});
        settle(c);
        SceneObject* holder = k.inAHand ? make("Hand", c.object) : c.object;
        // Above the head, out of the capsule's way.
        BoxCollider* box = block("Box", c.object->position() + Vec3(0, 3, 0), {0.5f, 0.5f, 0.5f});
        if (!k.pickedUpAt) box->object().setParent(holder);
        for (int frame = 0; frame < 20; ++frame) {
            // Attached in mid-walk, so a list of carried colliders taken once at the start would
            // miss it.
            if (k.pickedUpAt && frame == 10) box->object().setParent(holder);
            step();
            // No step follows before the ray, so the answer is right only if the move has brought
            // the carried collider along.
            c.mover->simpleMove({3, 0, 0});
            // Asked at once: a ray along the way meets the box's back face where the box now is.
            const Vec3 at = box->object().position();
            RaycastHit hit;
            // The ray starts 5 behind the box and heads along +x. It meets the face at at.x -
            // 0.25; a box left where it was one frame earlier would be hit short of that, by more
            // than a millimetre.
            ASSERT_TRUE(physics().raycast(at - Vec3(5, 0, 0), {1, 0, 0}, 10, hit))
                << k.name << " frame " << frame;
            EXPECT_EQ(hit.collider, box) << k.name << " frame " << frame;
            EXPECT_NEAR(hit.point.x, at.x - 0.25f, kMillimetre) << k.name << " frame " << frame;
        }
        // A box that never moved would pass the ray checks as well, so this makes sure it was
        // really carried.
        EXPECT_GT(box->object().position().x, 0.2f) << k.name << ": carried along";
        world().destroy(c.object);
        world().destroy(&box->object());
        step();
    }
}

}  // namespace
