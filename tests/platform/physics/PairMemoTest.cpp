// Rays and sweeps that remember what each collider answered must answer exactly as if every test
// were worked out afresh, whatever happens to the colliders between two identical questions.

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using testing_support::PhysicsFixture;

namespace {

constexpr int kPadLayer = 8;
const Vec3 kDown{0, -1, 0};

std::string Bits(float f) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<uint32_t>(f));
    return text;
}
std::string Bits(Vec3 v) {
    return Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z);
}

class PairMemo : public PhysicsFixture {
protected:
    void TearDown() override {
        physics().setRemembersPairs(true);
        PhysicsFixture::TearDown();
    }

    // One frame of what a standing character and a walking one did and what rays around them met,
    // to the bit.
    struct Frame {
        std::string moves;
        std::string ground;  // the standing character's ground ray, with the pad's layer left out
        std::string groundAll;
        std::string across;  // every hit of a ray through the pad's side
        float walkerX = 0;
    };

    static std::string Describe(bool met, const RaycastHit& hit) {
        if (!met) return "nothing";
        return hit.object().name() + " " + Bits(hit.distance) + " " + Bits(hit.normal) + " " +
               Bits(hit.point);
    }

    // The same play with and without remembered answers and walks: a character stands on a pad while the pad
    // is moved, resized, switched off and on, turned into a trigger and back, put on another layer and
    // destroyed, while another character walks into a wall, keeps pressing and is made thinner.
    std::vector<Frame> play(bool remember) {
        physics().setRemembersPairs(remember);
        floor();
        BoxCollider* pad = block("Pad", {0, 0.05f, 0}, {2, 0.1f, 2});
        Character still = character({0, 0.3f, 0}, "Still");
        Character passer = character({-3, 0.3f, 3}, "Passer");
        block("Wall", {0.5f, 1, 3}, {1, 2, 2});  // its face at x = 0, in the walker's way
        Ref<BoxCollider> padRef(pad);

        struct Event {
            int frame;
            std::function<void(BoxCollider&)> act;
        };
        const Event events[] = {
            {20,
             [](BoxCollider& p) {
                 p.object().setPosition({0.4f, 0.08f, 0});
             }},
            {30,
             [](BoxCollider& p) {
                 p.size = {2, 0.3f, 2};
             }},  // takes effect at the next step
            {40, [](BoxCollider& p) { p.setEnabled(false); }},
            {55, [](BoxCollider& p) { p.setEnabled(true); }},
            {65, [](BoxCollider& p) { p.object().setActive(false); }},
            {70, [](BoxCollider& p) { p.object().setActive(true); }},
            {80,
             [](BoxCollider& p) {
                 p.isTrigger = true;
                 p.refresh();
             }},
            {95,
             [](BoxCollider& p) {
                 p.isTrigger = false;
                 p.refresh();
             }},
            {105, [](BoxCollider& p) { p.object().setLayer(kPadLayer); }},
            {115, [](BoxCollider& p) { p.object().setLayer(0); }},
            {125,
             [](BoxCollider& p) {
                 p.object().setEulerAngles({0, 30, 0});
             }},
            {135, [](BoxCollider& p) { World::instance().destroy(&p.object()); }},
        };

        // A crate far off, later put into the way of the ray along the pad's side.
        BoxCollider* crate = block("Crate", {10, 0.05f, -2}, {0.5f, 0.5f, 0.5f});

        std::vector<Frame> frames;
        for (int f = 0; f < 150; ++f) {
            for (const Event& e : events)
                if (e.frame == f)
                    if (BoxCollider* p = padRef.get()) e.act(*p);
            if (f == 100) crate->object().setPosition({0, 0.05f, -2});
            if (f == 120) {
                // The walker, pressed against the wall, gets thinner and so gets closer.
                passer.mover->radius = 0.4f;
                passer.mover->refresh();
            }
            step();
            still.mover->simpleMove(Vec3(0));
            // Walks into the wall and keeps pressing against it.
            passer.mover->simpleMove(Vec3(4, 0, 0));

            Frame out;
            out.walkerX = passer.object->position().x;
            out.moves = Bits(still.object->position()) + (still.mover->isGrounded() ? " on " : " off ") +
                        Bits(passer.object->position()) + (passer.mover->isGrounded() ? " on" : " off");
            RaycastHit hit;
            const bool met = physics().raycast(still.object->position(), kDown, 1, hit,
                                               kAllLayers & ~layerBit(kPadLayer), still.mover);
            out.ground = Describe(met, hit);
            const bool metAny =
                physics().raycast(still.object->position(), kDown, 1, hit, kAllLayers, still.mover);
            out.groundAll = Describe(metAny, hit);
            for (const RaycastHit& h : physics().raycastAll({0, 0.05f, -3}, {0, 0, 1}, 6))
                out.across += h.object().name() + " " + Bits(h.distance) + " " + Bits(h.normal) + "; ";
            frames.push_back(out);
        }
        world().clear();
        step();
        return frames;
    }
};

TEST_F(PairMemo, RememberedAnswersAreTheAnswersWorkedOutAfresh) {
    const uint64_t rememberedBefore = physics().stats().pairsRemembered;
    const uint64_t walksBefore = physics().stats().walksRemembered;
    const std::vector<Frame> remembered = play(true);
    const uint64_t served = physics().stats().pairsRemembered - rememberedBefore;
    const uint64_t walks = physics().stats().walksRemembered - walksBefore;
    const std::vector<Frame> afresh = play(false);
    EXPECT_EQ(physics().stats().pairsRemembered - rememberedBefore, served)
        << "switched off, nothing is remembered";

    ASSERT_EQ(remembered.size(), afresh.size());
    for (size_t f = 0; f < afresh.size(); ++f) {
        EXPECT_EQ(remembered[f].moves, afresh[f].moves) << "frame " << f;
        EXPECT_EQ(remembered[f].ground, afresh[f].ground) << "frame " << f;
        EXPECT_EQ(remembered[f].groundAll, afresh[f].groundAll) << "frame " << f;
        EXPECT_EQ(remembered[f].across, afresh[f].across) << "frame " << f;
    }
    // Standing still between the changes, most questions are repeats.
    EXPECT_GT(served, 300u);
    EXPECT_GT(walks, 300u);

    // The play itself reaches every case.
    auto groundAt = [&](int frame) {
        return afresh[frame].groundAll.substr(0, afresh[frame].groundAll.find(' '));
    };
    EXPECT_EQ(groundAt(19), "Pad");
    EXPECT_EQ(groundAt(50), "Floor") << "switched off";
    EXPECT_EQ(groundAt(60), "Pad") << "switched on again";
    EXPECT_EQ(groundAt(67), "Floor") << "its object switched off";
    EXPECT_EQ(groundAt(80), "Pad") << "rays see triggers";
    EXPECT_EQ(groundAt(90), "Floor")
        << "the character fell into the trigger: a ray does not see what it starts in";
    EXPECT_EQ(afresh[110].ground.substr(0, 5), "Floor") << "on a layer the ray leaves out";
    EXPECT_THAT(afresh[99].across, ::testing::StartsWith("Pad"));
    EXPECT_THAT(afresh[101].across, ::testing::StartsWith("Crate")) << "put into the ray's way from far off";
    EXPECT_THAT(afresh[130].across, ::testing::HasSubstr("Pad"));
    EXPECT_THAT(afresh[145].across, ::testing::Not(::testing::HasSubstr("Pad"))) << "destroyed";
    EXPECT_NE(afresh[19].moves, afresh[25].moves) << "moved up: the character is lifted with it";
    EXPECT_NE(afresh[25].moves, afresh[35].moves) << "resized: the character stands higher";
    // Radius and skin away from the wall's face, then thinner and closer.
    EXPECT_NEAR(afresh[119].walkerX, -0.52f, 2e-3f);
    EXPECT_NEAR(afresh[125].walkerX, -0.42f, 2e-3f);
    EXPECT_NE(afresh[75].moves, afresh[90].moves) << "a trigger does not hold the character up";
}

}  // namespace
