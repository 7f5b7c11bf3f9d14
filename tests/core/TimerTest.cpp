/*
 * Runs a gauge in whole engine steps, 60 to the second, and reads back its time, its fill image
 * and how often its finish action fired. A worker component adds work from its own tick while a
 * flag is set, so a test turns the flag on, steps, and turns it off to leave the gauge idle. The
 * finish action reaches the counting component by name, so that component registers itself and
 * declares its operation. The last tests check when a gauge under a station steers the camera, and
 * how a hand-driven part times out and turns.
 */
#include "core/ActionArea.h"
#include "core/Timer.h"
#include "customers/Animal.h"
#include "platform/ui/UiImage.h"
#include "stations/StackRemover.h"
#include "support/GameFixture.h"

using namespace platform;
using game::Timer;

namespace {

class FinishCounter : public Component {
    ORBIT_COMPONENT(FinishCounter, Component)
public:
    static void declare(TypeBuilder<FinishCounter>& t) { t.op("Finished", &FinishCounter::Finished); }
    void Finished() { ++count; }
    int count = 0;
};
ORBIT_REGISTER(FinishCounter)

// Worked by a component's tick, the way players, workers and counters call it once per frame.
class TimerWorker : public Component {
    ORBIT_COMPONENT(TimerWorker, Component)
public:
    void tick() override {
        if (working && timer) timer->AddTime();
    }
    Ref<Timer> timer;
    bool working = false;
};
ORBIT_REGISTER(TimerWorker)

class FillTimer : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* o = make("Timer");
        timer = o->addComponent<Timer>();
        image = make("Fill", o)->addComponent<UiImage>();
        timer->FillImg = image;
        counter = o->addComponent<FinishCounter>();
        timer->finishAction.add(o, "FinishCounter", "Finished");
        worker = make("Worker")->addComponent<TimerWorker>();
        worker->timer = timer;
        step();
    }
    void work(float seconds) {
        worker->working = true;
        // The added half rounds to the nearest frame, since the product may land just under a
        // whole number and the cast drops the fraction: 0.55 s gives 33.5, cut to 33.
        step(static_cast<int>(seconds * 60 + 0.5f));
        worker->working = false;
    }
    // Frames until the gauge reads empty, at most `limit`.
    int framesUntilEmpty(int limit) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (timer->TheTime == 0) return i;
        }
        return -1;
    }

    Timer* timer = nullptr;
    UiImage* image = nullptr;
    FinishCounter* counter = nullptr;
    TimerWorker* worker = nullptr;
};

TEST_F(FillTimer, WithAutoResetItFiresOncePerFillAndKeepsCycling) {
    work(3.5f);
    EXPECT_EQ(counter->count, 3);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.06f);
}

TEST_F(FillTimer, AFillTakesExactlyItsWorkTimeInFrames) {
    // Sixty float steps of 1/60 add up to just under 1; the gauge must still be full on the 60th.
    struct Case {
        float maxTime;
        int frames;
        int fires;
    };
    // Fires are the frames worked divided by the frames of one fill, rounded down. A 1/6 s gauge
    // takes 10 frames, so 600 frames fill it 60 times; 2.5 s takes 150, giving 4; 59 frames stop
    // one short of a 1 s fill.
    const Case cases[] = {{1, 600, 10},        {1, 60, 1},          {1, 59, 0},    {0.5f, 600, 20},
                          {1.0f / 3, 600, 30}, {1.0f / 6, 600, 60}, {2.5f, 600, 4}};
    for (const Case& c : cases) {
        timer->ResetTimer();
        // The count is cleared before the two idle seconds, so a finish fired while nobody works
        // would spoil the case too.
        counter->count = 0;
        timer->MaxTime = c.maxTime;
        step(120);  // any pending empties run out
        worker->working = true;
        step(c.frames);
        worker->working = false;
        EXPECT_EQ(counter->count, c.fires) << c.maxTime << " for " << c.frames << " frames";
    }
}

TEST_F(FillTimer, AFullGaugeWithoutAutoResetCountsAsFilledOnItsLastFrame) {
    timer->AutoReset = false;
    worker->working = true;
    step(59);
    EXPECT_FALSE(timer->IsFilled());
    step();
    EXPECT_TRUE(timer->IsFilled());
    EXPECT_EQ(counter->count, 1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(FillTimer, WorkChecksTheGaugeEverySixFrames) {
    std::vector<uint64_t> checks;
    float last = timer->autoresettimestamp;
    worker->working = true;
    for (int i = 0; i < 120; ++i) {
        step();
        if (timer->autoresettimestamp != last) checks.push_back(Time::frameCount());
        last = timer->autoresettimestamp;
    }
    EXPECT_EQ(checks.size(), 20u) << "ten a second";
    // Twenty checks in 120 frames could still be unevenly spaced, so each gap is measured as well.
    for (size_t i = 1; i < checks.size(); ++i)
        EXPECT_EQ(checks[i] - checks[i - 1], 6u) << "check " << i;
}

TEST_F(FillTimer, WithoutAutoResetItFiresOnceThenEmptiesAfterTheWorkStops) {
    timer->AutoReset = false;
    work(2.0f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(timer->IsFilled());
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    int frames = framesUntilEmpty(200);
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, 30) << "not before 0.5 s";
    EXPECT_LE(frames, 92) << "by about 1.5 s";
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(FillTimer, AStoppedGaugeEmptiesWithinHalfToOneAndAHalfSeconds) {
    // These stop the gauge after 18, 33 and 48 frames, all short of the 1 s fill, so auto reset
    // has not cleared the time and the same bounds must hold at each level.
    for (float worked : {0.3f, 0.55f, 0.8f}) {
        timer->ResetTimer();
        step(120);
        work(worked);
        EXPECT_GT(timer->TheTime, 0) << worked;
        int frames = framesUntilEmpty(200);
        EXPECT_GE(frames, 30) << worked;
        EXPECT_LE(frames, 92) << worked;
    }
}

TEST_F(FillTimer, WithoutAutoResetOffPlatformItNeverEmptiesByItself) {
    timer->AutoReset = false;
    timer->AutoReset_Off_Platform = false;
    work(0.5f);
    step(300);
    EXPECT_NEAR(timer->TheTime, 0.5f, 0.02f);
    timer->ResetTimer();
    EXPECT_EQ(timer->TheTime, 0);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(FillTimer, ABreakShorterThanHalfASecondKeepsTheGauge) {
    // Ten seconds leave room for both stretches of work in one fill; a 1 s gauge would have reset
    // in between.
    timer->MaxTime = 10;
    work(1.0f);
    step(24);  // 0.4 s
    work(1.0f);
    EXPECT_NEAR(timer->TheTime, 2.0f, 0.05f);
}

TEST_F(FillTimer, TheGaugeShowsItsStateBeforeTheFirstFrame) {
    SceneObject* o = make("Second");
    auto* second = o->addComponent<Timer>();
    second->TheTime = 0.25f;
    auto* img = make("Fill", o)->addComponent<UiImage>();
    second->FillImg = img;
    step();
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
}

class AnimalTimer : public testing_support::GameFixture {};

TEST_F(AnimalTimer, ATimerUnderAnAnimalTurnsTheCloseCameraEveryFrameOfWork) {
    build();
    cam->IsCloseView = true;
    SceneObject* pen = make("Pen");
    pen->addComponent<game::Animal>();
    auto* receiver = pen->addComponent<game::StackRemover>();
    SceneObject* feeding = make("Feeding", pen);
    feeding->setPosition({6, 0, 6});
    receiver->StackPos = feeding;
    auto* t = make("Timer", pen)->addComponent<Timer>();
    auto* w = make("Worker")->addComponent<TimerWorker>();
    w->timer = t;
    step(60);
    w->working = true;
    for (int i = 0; i < 5; ++i) {
        step();
        // A stamp written only at the gauge's six-frame checks would lag 1/60 s by the following
        // frame, so this holds only if it is renewed on each one.
        EXPECT_NEAR(cam->AnimalViewTimestamp, Time::time() + 0.3f, 1e-4) << "frame " << i;
    }

    // A receiver's gauge that is no animal's leaves the camera alone.
    SceneObject* shelf = make("Shelf");
    shelf->addComponent<game::StackRemover>()->StackPos = feeding;
    w->timer = make("Timer", shelf)->addComponent<Timer>();
    step(30);
    // The worker is still adding time to the shelf's gauge, so a stamp that stays exactly 0 shows
    // that nothing writes it.
    cam->AnimalViewTimestamp = 0;
    step(5);
    EXPECT_EQ(cam->AnimalViewTimestamp, 0);
}

using ActionAreaTest = testing_support::EngineFixture;

TEST_F(ActionAreaTest, CountsAsWorkedForATenthOfASecondAfterTheLastUpdate) {
    SceneObject* o = make("Crank");
    auto* area = o->addComponent<game::ActionArea>();
    SceneObject* wheel = make("Wheel", o);
    area->ActionTrans = wheel;
    step();
    EXPECT_FALSE(area->IsAction());
    area->ManualUpdate();
    EXPECT_TRUE(area->IsAction());
    EXPECT_NEAR(area->ActionTime, 3.0f, 1e-5) << "a fresh cycle starts at the full turn time";
    // Five frames are 0.083 s, inside the tenth of a second; two more make 0.117 s, past it.
    step(5);
    EXPECT_TRUE(area->IsAction());
    step(2);
    EXPECT_FALSE(area->IsAction());
}

TEST_F(ActionAreaTest, TurnsAboutXAtFiftyDegreesASecond) {
    SceneObject* o = make("Crank");
    auto* area = o->addComponent<game::ActionArea>();
    SceneObject* wheel = make("Wheel", o);
    area->ActionTrans = wheel;
    area->MaxActionTime = 1;
    area->ActionTime = 1;
    step();
    for (int i = 0; i < 30; ++i) {
        area->ManualUpdate();
        step();
    }
    EXPECT_NEAR(area->ActionTime, 0.5f, 1e-3);
    // Built from the time just read rather than from 0.5, so rounding over 30 frames does not
    // count as a wrong angle; half a second left means -25 degrees.
    Quat expected = math::Euler(area->ActionTime * -50.0f, 0, 0);
    EXPECT_LT(math::Angle(wheel->localRotation(), expected), 0.01f);
}

}  // namespace
