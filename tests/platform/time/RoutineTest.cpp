/*
 * Exercises routines and delayed calls through a component that records what ran and in which
 * frame. A routine runs up to its first wait as soon as it is started, then resumes as frames are
 * stepped, whereas a delayed call looks up an operation by name and runs it once when due. The
 * tests also cover what ends each of them: stopping, deactivation, destruction or cancelling.
 * Expected frame numbers follow from 60 steps per second.
 */
#include "support/EngineFixture.h"
#include "support/UnknownNames.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::ElementsAre;

namespace {

// Counts what its routines and delayed calls do, stamped with the frame they ran in.
class Worker : public Component {
    ORBIT_COMPONENT(Worker, Component)
public:
    // Registers the operation under the name that invokeLater is given; an unregistered name is
    // reported instead of queued.
    static void declare(TypeBuilder<Worker>& t) { t.op("Later", &Worker::Later); }

    // Logs a step before each wait and one done after the last, so n waits leave n + 1 events.
    Routine Waits(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            events.push_back("step " + std::to_string(Time::frameCount()));
            co_await WaitSeconds(seconds);
        }
        events.push_back("done " + std::to_string(Time::frameCount()));
    }
    // The first count happens at the start, before any frame is stepped, so n steps leave frames
    // at n + 1.
    Routine EveryFrame() {
        for (;;) {
            ++frames;
            co_await WaitFrame();
        }
    }
    // Stopping does not cut the body short: it runs on to the next co_await and is never resumed
    // from there.
    Routine StopsItself() {
        events.push_back("before");
        stopAllRoutines();
        events.push_back("after stop, same step");
        co_await WaitFrame();
        events.push_back("never");
    }
    void Later() { events.push_back("later " + std::to_string(Time::frameCount())); }

    std::vector<std::string> events;
    int frames = 0;
};
ORBIT_REGISTER(Worker)

using Routines = testing_support::EngineFixture;

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeWhenTheWaitIsOver) {
    auto* w = make("w")->addComponent<Worker>();
    w->startRoutine(w->Waits(0.5f, 2));
    EXPECT_THAT(w->events, ElementsAre("step 0"));
    // 0.5 s is 30 frames, so after 29 the routine must still be waiting.
    step(29);
    EXPECT_EQ(w->events.size(), 1u);
    step(1);
    EXPECT_THAT(w->events, ElementsAre("step 0", "step 30"));
    step(30);
    EXPECT_THAT(w->events, ElementsAre("step 0", "step 30", "done 60"));
    EXPECT_EQ(world().routines().count(), 0u);
}

TEST_F(Routines, WaitsShorterThanAFrameResumeInTheNextFrame) {
    // Even a zero wait gives up the current frame, and a wait of exactly one frame must not slip
    // to a second through rounding.
    for (float wait : {0.0f, 1e-8f, 1e-6f, 0.00001f, 1.0f / 60.0f}) {
        auto* w = make("w")->addComponent<Worker>();
        step();
        const uint64_t begin = Time::frameCount();
        w->startRoutine(w->Waits(wait, 1));
        step();
        ASSERT_EQ(w->events.size(), 2u) << "wait " << wait;
        EXPECT_EQ(w->events[1], "done " + std::to_string(begin + 1)) << "wait " << wait;
    }
}

TEST_F(Routines, DeactivationEndsRoutinesForGoodButDelayedCallsStillFire) {
    SceneObject* o = make("o");
    auto* w = o->addComponent<Worker>();
    w->startRoutine(w->EveryFrame());
    w->invokeLater("Later", 0.5f);
    step(5);
    // One count at the start plus five steps.
    EXPECT_EQ(w->frames, 6);
    o->setActive(false);
    step(40);
    o->setActive(true);
    step(5);
    EXPECT_EQ(w->frames, 6) << "a routine cut off by deactivation is not resumed";
    // The call fell due at frame 30, while the object was inactive from frame 5 to frame 45, and
    // still fired.
    EXPECT_THAT(w->events, ElementsAre("later 30"));
}

TEST_F(Routines, DisablingKeepsRoutinesRunning) {
    auto* w = make("o")->addComponent<Worker>();
    w->startRoutine(w->EveryFrame());
    w->setEnabled(false);
    step(3);
    EXPECT_EQ(w->frames, 4);
}

TEST_F(Routines, StoppingFromInsideFinishesTheCurrentStep) {
    auto* w = make("o")->addComponent<Worker>();
    w->startRoutine(w->StopsItself());
    step(3);
    EXPECT_THAT(w->events, ElementsAre("before", "after stop, same step"));
    EXPECT_EQ(w->routineCount(), 0u);
}

TEST_F(Routines, ARoutineOfOneComponentStartedOnAnotherDiesWithEither) {
    auto* host = make("host")->addComponent<Worker>();
    auto* guest = make("guest")->addComponent<Worker>();
    // The body belongs to guest but is started on host, so the routine depends on both components.
    host->startRoutine(guest->EveryFrame());
    step(2);
    EXPECT_EQ(guest->frames, 3);
    world().destroy(&guest->object());
    step(3);
    // The host is still alive here; losing the guest whose members the body uses is enough to end
    // the routine.
    EXPECT_EQ(world().routines().count(), 0u);

    auto* other = make("other")->addComponent<Worker>();
    other->startRoutine(host->EveryFrame());
    host->object().setActive(true);
    other->object().setActive(false);
    step(2);
    // The host stays active throughout, so only deactivating other can have stopped the count at
    // its first step.
    EXPECT_EQ(host->frames, 1) << "the owner's deactivation ends it";
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    SceneObject* o = make("o");
    auto* w = o->addComponent<Worker>();
    o->setActive(false);
    Log::Capture log;
    w->startRoutine(w->EveryFrame());
    // The routine object was created by the call, but its body did not run even to the first wait.
    EXPECT_EQ(w->frames, 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

using DelayedCallsTest = testing_support::EngineFixture;

TEST_F(DelayedCallsTest, SeveralPendingCallsOfOneNameFireInTurn) {
    auto* w = make("w")->addComponent<Worker>();
    w->invokeLater("Later", 0.0f);
    w->invokeLater("Later", 0.1f);
    w->invokeLater("Later", 0.1f);
    step(10);
    // A zero delay fires on the next frame rather than at once, and 0.1 s is six frames. The two
    // equal calls both fire, so a later call does not replace an earlier one of the same name.
    EXPECT_THAT(w->events, ElementsAre("later 1", "later 6", "later 6"));
}

TEST_F(DelayedCallsTest, CancelByNameDropsEveryPendingCall) {
    auto* w = make("w")->addComponent<Worker>();
    w->invokeLater("Later", 0.2f);
    w->invokeLater("Later", 0.4f);
    EXPECT_TRUE(w->isInvokingLater("Later"));
    w->cancelInvokeLater("Later");
    EXPECT_FALSE(w->isInvokingLater("Later"));
    // Runs well past frames 12 and 24, when the two calls would have been due.
    step(60);
    EXPECT_TRUE(w->events.empty());
}

TEST_F(DelayedCallsTest, DieWithTheirComponent) {
    SceneObject* o = make("w");
    auto* w = o->addComponent<Worker>();
    w->invokeLater("Later", 0.2f);
    world().destroy(w);
    step();
    // The freed slot goes to a new component of the same type; the old call must not reach it.
    auto* successor = o->addComponent<Worker>();
    // The old call was due after 12 frames, so 30 give it ample time to fire wrongly.
    step(30);
    EXPECT_TRUE(successor->events.empty());
    EXPECT_EQ(world().delayedCalls().count(), 0u);
}

TEST_F(DelayedCallsTest, AnUnknownOperationIsReported) {
    auto* w = make("w")->addComponent<Worker>();
    // Collects the unknown name so that the test can check it was reported exactly once.
    testing_support::ExpectUnknownNames unknown;
    Log::Capture log;
    w->invokeLater("Nope", 0);
    EXPECT_TRUE(log.contains("Nope"));
    ASSERT_EQ(unknown.names().size(), 1u);
    EXPECT_EQ(world().delayedCalls().count(), 0u);
}

}  // namespace
