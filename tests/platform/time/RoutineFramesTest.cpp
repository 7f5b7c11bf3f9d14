/*
 * Checks that memory for routine frames is recycled by size, first by calling the pool directly
 * and then through routines running on components. The count of spare frames is the main evidence:
 * it drops when a routine takes a kept frame and rises when the routine ends. Tests compare it
 * with a value read earlier, because the pool may already hold spares.
 */
#include "support/EngineFixture.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/time/RoutineFrames.h"
#include "platform/time/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

TEST(RoutineFrames, AFreedFrameIsHandedOutAgainForASizeOfItsGrainOnly) {
    void* first = RoutineFrames::take(100);
    std::memset(first, 0xAB, 128);  // the whole grain is the frame's
    RoutineFrames::give(first, 100);
    void* same = RoutineFrames::take(128);
    // Sizes 65 to 128 share one block size, so a block first taken for 100 bytes can serve 128 and
    // later 65, while 129 needs a different one.
    EXPECT_EQ(same, first) << "100 and 128 bytes round to the same grain";
    void* other = RoutineFrames::take(129);
    EXPECT_NE(other, first);
    RoutineFrames::give(other, 129);
    RoutineFrames::give(same, 128);
    void* again = RoutineFrames::take(65);
    EXPECT_EQ(again, first);
    RoutineFrames::give(again, 65);
}

TEST(RoutineFrames, FramesPastTheLargestKeptGoBackToTheHeap) {
    const size_t spare = RoutineFrames::spareCount();
    void* big = RoutineFrames::take(RoutineFrames::kLargestKept + 1);
    RoutineFrames::give(big, RoutineFrames::kLargestKept + 1);
    EXPECT_EQ(RoutineFrames::spareCount(), spare);
    void* zero = RoutineFrames::take(0);
    RoutineFrames::give(zero, 0);
    EXPECT_EQ(RoutineFrames::spareCount(), spare);
}

class Repeater : public Component {
    ORBIT_COMPONENT(Repeater, Component)
public:
    // Counts once when started and once on the frame after, so a finished run adds two.
    Routine Twice() {
        ++runs;
        co_await WaitFrame();
        ++runs;
    }
    int runs = 0;
};
ORBIT_REGISTER(Repeater)

using RoutineFramesInPlay = testing_support::EngineFixture;

TEST_F(RoutineFramesInPlay, ARoutineStartedAgainAfterItEndedTakesTheFrameItLeft) {
    auto* r = make("r")->addComponent<Repeater>();
    r->startRoutine(r->Twice());
    step(2);
    ASSERT_EQ(r->runs, 2);
    const size_t spare = RoutineFrames::spareCount();
    ASSERT_GT(spare, 0u) << "the ended routine's frame waits to be used again";
    r->startRoutine(r->Twice());
    // Calling Twice() again creates a new coroutine, whose frame comes out of the spares.
    EXPECT_EQ(RoutineFrames::spareCount(), spare - 1);
    step(2);
    EXPECT_EQ(r->runs, 4);
    EXPECT_EQ(RoutineFrames::spareCount(), spare) << "and leaves it again when it ends";
    EXPECT_EQ(world().routines().count(), 0u);
}

class Flyer : public Component {
    ORBIT_COMPONENT(Flyer, Component)
public:
    Routine Fly(int hops) {
        ++flights;
        for (int i = 0; i < hops; ++i)
            co_await WaitFrame();
    }
    Routine Land() {
        ++landings;
        co_await WaitFrame();
    }
    int flights = 0;
    int landings = 0;
};
ORBIT_REGISTER(Flyer)

TEST_F(RoutineFramesInPlay, KeptFramesLetThatManyOfEachRoutineRunAtOnceFromTheSpares) {
    std::vector<Flyer*> flyers;
    for (int i = 0; i < 6; ++i)
        flyers.push_back(make("flyer")->addComponent<Flyer>());
    // One already under way keeps its frame: the room kept is on top of it.
    flyers[0]->startRoutine(flyers[0]->Fly(3));
    // The lambdas create routines without starting them, so their frames can be set aside for each
    // kind.
    KeepRoutineFrames(
        flyers.size(), [&] { return flyers[0]->Fly(1); }, [&] { return flyers[0]->Land(); });
    EXPECT_EQ(flyers[0]->flights, 1) << "kept routines never run their bodies";
    EXPECT_EQ(flyers[0]->landings, 0);
    const size_t spare = RoutineFrames::spareCount();
    // Six flyers with two routines each need room for 12 frames.
    ASSERT_GE(spare, 2 * flyers.size()) << "spares already there count towards the room";
    for (Flyer* f : flyers) {
        f->startRoutine(f->Fly(2));
        f->startRoutine(f->Land());
    }
    EXPECT_EQ(RoutineFrames::spareCount(), spare - 2 * flyers.size()) << "every frame came from the spares";
    // The longest routine, Fly(3), needs three resumes, so four steps end them all.
    step(4);
    EXPECT_EQ(world().routines().count(), 0u);
    // The 12 frames come back, plus the one Fly(3) was holding when the spares were counted.
    EXPECT_EQ(RoutineFrames::spareCount(), spare + 1);
}

}  // namespace
