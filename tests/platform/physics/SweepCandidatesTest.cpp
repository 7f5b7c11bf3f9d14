// Sweeps that test only the leaves gathered around their move must meet exactly what Bullet's own
// walk through the broadphase tree meets: the same colliders, the same hits, to the bit.

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

using namespace platform;
using testing_support::PhysicsFixture;

namespace {

std::string Bits(Vec3 v) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x %08x %08x", std::bit_cast<uint32_t>(v.x),
                  std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z));
    return text;
}

struct Course {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    bool crowd;  // more colliders around the way than are gathered at once
};

class SweepCandidates : public PhysicsFixture {
protected:
    void TearDown() override {
        physics().setRemembersPairs(true);
        PhysicsFixture::TearDown();
    }

    // Each frame of a walk across steps, a slope, walls and another character: where the walker is,
    // whether it stands, and what it touched.
    std::vector<std::string> play(const Course& course, bool nearby) {
        physics().setRemembersPairs(nearby);
        floor();
        block("Step1", {2, 0.1f, 0}, {1, 0.2f, 4});
        block("Step2", {3, 0.2f, 0}, {1, 0.4f, 4});
        block("Wall", {6, 1, 0}, {0.4f, 2, 6});
        block("Side", {2, 1, 3}, {6, 2, 0.4f});
        BoxCollider* slope = block("Slope", {-2, 0.3f, -2}, {3, 0.2f, 3});
        slope->object().setEulerAngles({0, 0, 20});
        BoxCollider* gate = block("Gate", {0, 1, -4}, {4, 2, 0.3f});
        if (course.crowd)  // a low ceiling of crates over where the walk starts
            for (int i = 0; i < 64; ++i)
                block("Crate", {-3 + 0.3f * float(i % 8), 2.3f, -0.45f + 0.3f * float(i / 8)},
                      {0.2f, 0.2f, 0.2f});
        Character other = character({4, 0.4f, -1}, "Other");
        Character walker = character(course.start, "Walker");

        std::vector<std::string> frames;
        for (int f = 0; f < 150; ++f) {
            // The tree changes under the walk: a gate swings into the way and out again.
            if (f == 40) gate->object().setPosition({0, 1, -1.5f});
            if (f == 80) gate->object().setPosition({0, 1, -4});
            step();
            other.mover->simpleMove(Vec3(0, 0, 0.7f));
            walker.probe->clear();
            walker.mover->simpleMove(f < 100 ? course.velocity : -course.velocity);
            std::string out = Bits(walker.object->position()) +
                              (walker.mover->isGrounded() ? " on" : " off") + " " +
                              Bits(other.object->position());
            for (const std::string& h : walker.probe->hits)
                out += " " + h;
            frames.push_back(out);
        }
        world().clear();
        step();
        return frames;
    }
};

TEST_F(SweepCandidates, SweepsMeetWhatTheTreeWalkMeets) {
    const Course courses[] = {
        {"up the steps into the wall", {0, 0, 0}, {4, 0, 0}, false},
        {"diagonally over the step edges", {0, 0, -1.5f}, {3, 0, 2.5f}, false},
        {"a sprint along the side wall", {-3, 0, 2.2f}, {9, 0, 0.5f}, false},
        {"up the slope and through the gate", {-3, 0, -0.5f}, {1.5f, 0, -3}, false},
        {"dropped onto the steps", {2.5f, 3, 0.5f}, {0.5f, 0, 0}, false},
        {"into the other character", {4, 0, 1.5f}, {0, 0, -2}, false},
        {"under a crowd of crates", {-2, 0, 0.6f}, {3, 0, 0}, true},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.name);
        const uint64_t nearbyBefore = physics().stats().sweepsNearby;
        const std::vector<std::string> nearby = play(course, true);
        const uint64_t used = physics().stats().sweepsNearby - nearbyBefore;
        const std::vector<std::string> walked = play(course, false);
        EXPECT_EQ(physics().stats().sweepsNearby - nearbyBefore, used) << "switched off, the tree is walked";
        ASSERT_EQ(nearby.size(), walked.size());
        for (size_t f = 0; f < walked.size(); ++f)
            ASSERT_EQ(nearby[f], walked[f]) << "frame " << f;
        EXPECT_GT(used, 50u) << "the gathered leaves served the walk";
    }
}

TEST_F(SweepCandidates, TheCoursesTouchWhatTheyAreMeantTo) {
    // Guards the comparison above against walks that meet nothing.
    struct Case {
        Course course;
        const char* touched;
    };
    const Case cases[] = {
        {{"steps", {0, 0, 0}, {4, 0, 0}, false}, "Wall"},
        {{"slope", {-3, 0, -0.5f}, {1.5f, 0, -3}, false}, "Gate"},
        {{"other", {4, 0, 1.5f}, {0, 0, -2}, false}, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course.name);
        const std::vector<std::string> frames = play(c.course, true);
        bool seen = false;
        for (const std::string& f : frames)
            seen = seen || f.find(c.touched) != std::string::npos;
        EXPECT_TRUE(seen);
    }
}

}  // namespace
