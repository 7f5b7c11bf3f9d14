/*
 * Checks when a character and a trigger box tell each other about going in and out, and that the
 * box's own callback lists run in step. Every test starts from a floor and one gate; walking a
 * character drives the events, which land in three places: the probe on the character, the probe
 * on the gate, and the shared recorder journal. The lists only grow until cleared, so a test
 * clears them before a phase it wants to judge alone, or expects the earlier entries too.
 */
#include "PhysicsFixture.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::PhysicsFixture;
using testing_support::PhysicsProbe;
using testing_support::Recorder;

namespace {

class Triggers : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The journal is reached statically, not through a recorder of this test, so it is emptied
        // before the gate's recorders can write to it.
        Recorder::journal().clear();
        floor();
        // A 2 × 2 × 2 gate volume from x = 3 to x = 5.
        gate = block("Gate", {4, 1, 0}, {2, 2, 2});
        gate->isTrigger = true;
        gateProbe = gate->object().addComponent<PhysicsProbe>();
        // The gate's lists call Ping on two recorders tagged "in" and "out".
        for (const char* tag : {"in", "out"}) {
            SceneObject* o = make(tag);
            o->addComponent<Recorder>()->tag = tag;
            (tag == std::string("in") ? gate->onEnter : gate->onExit).add(o->ref(), "Recorder", "Ping");
        }
    }
    // The list calls so far, in order.
    static std::vector<std::string> pings() {
        std::vector<std::string> out;
        // Keeps only lines ending in ":ping", so other journal lines cannot upset the comparisons;
        // "in:ping" comes from onEnter and "out:ping" from onExit.
        for (const std::string& line : Recorder::journal())
            if (line.ends_with(":ping")) out.push_back(line);
        return out;
    }
    // A character standing in the middle of the gate, already in.
    Character inside() {
        Character c = character({4, 0, 0});
        // Walking at zero velocity still runs the mover, which lets the entry be reported; all
        // three records are then cleared so callers see only later events.
        walk(c, Vec3(0), 2);
        EXPECT_THAT(c.probe->triggers, ElementsAre("enter Gate"));
        c.probe->clear();
        gateProbe->clear();
        Recorder::journal().clear();
        return c;
    }

    BoxCollider* gate = nullptr;
    PhysicsProbe* gateProbe = nullptr;
};

TEST_F(Triggers, AMoverWalkingThroughEntersOnceAndExitsOnce) {
    // At 5 units a second a frame covers 1/12, so the 0.04 offset keeps x off the exact limits 2.5
    // and 5.5: frame 29 ends at 2.54, inside, and frame 65 at 5.54, outside.
    Character c = character({0.04f, 0, 0});
    bool wasInside = false;
    int transitions = 0;
    for (int frame = 0; frame < 120; ++frame) {
        walk(c, {5, 0, 0}, 1);
        const float x = c.object->position().x;
        // The gate spans x from 3 to 5 and the mover's radius is 0.5, so they overlap while x is
        // between 2.5 and 5.5.
        const bool isInside = x + 0.5f > 3 && x - 0.5f < 5;
        if (isInside != wasInside) ++transitions;
        wasInside = isInside;
        // Each event arrives in the move that crosses the gate's side.
        EXPECT_EQ(c.probe->triggers.size(), static_cast<size_t>(transitions)) << "x " << x;
    }
    EXPECT_NEAR(c.object->position().x, 0.04f + 10, 1e-3f) << "a trigger does not block";
    EXPECT_THAT(c.probe->triggers, ElementsAre("enter Gate", "exit Gate"));
    EXPECT_THAT(gateProbe->triggers, ElementsAre("enter Player", "exit Player"));
    EXPECT_THAT(pings(), ElementsAre("in:ping", "out:ping"));
    EXPECT_THAT(c.probe->hits, ::testing::Each(std::string("Floor"))) << "a trigger is never touched";
}

TEST_F(Triggers, StandingInsideEntersOnlyOnce) {
    Character c = inside();
    walk(c, Vec3(0), 30);
    // Drifts 0.25 along z in total, well within the gate's half width of 1, so moving inside must
    // not count as a new entry.
    walk(c, {0, 0, 0.5f}, 30);
    EXPECT_THAT(c.probe->triggers, IsEmpty());
    EXPECT_THAT(gateProbe->triggers, IsEmpty());
    EXPECT_THAT(pings(), IsEmpty());
}

TEST_F(Triggers, SwitchingEitherSideOffInsideCountsAsGoingOut) {
    Character c = inside();
    // The exit is expected straight after this call, with no step or move in between.
    gate->setEnabled(false);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
    EXPECT_THAT(gateProbe->triggers, ElementsAre("exit Player")) << "disabled components hear it";
    EXPECT_THAT(pings(), ElementsAre("out:ping"));
    walk(c, Vec3(0), 3);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
    gate->setEnabled(true);
    walk(c, Vec3(0), 3);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate", "enter Gate")) << "back on: in again";

    c.probe->clear();
    gateProbe->clear();
    Recorder::journal().clear();
    c.mover->setEnabled(false);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
    EXPECT_THAT(gateProbe->triggers, ElementsAre("exit Player"));
    EXPECT_THAT(pings(), ElementsAre("out:ping"));
    c.mover->setEnabled(true);
    walk(c, Vec3(0), 1);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate", "enter Gate"));
}

TEST_F(Triggers, ATriggerSwitchedOffWithItsObjectStillRunsItsExitList) {
    Character c = inside();
    gate->object().setActive(false);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
    EXPECT_THAT(gateProbe->triggers, IsEmpty()) << "an inactive object hears nothing";
    EXPECT_THAT(pings(), ElementsAre("out:ping"));

    // Gone for good: the mover hears it go at the end of the frame; the dying gate's list is silent.
    gate->object().setActive(true);
    // Brings the mover back in first, so that destroying the gate has an entry to end.
    walk(c, Vec3(0), 1);
    c.probe->clear();
    Recorder::journal().clear();
    world().destroy(&gate->object());
    step();
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
    EXPECT_THAT(pings(), IsEmpty());
    walk(c, Vec3(0), 2);
    EXPECT_THAT(c.probe->triggers, ElementsAre("exit Gate"));
}

TEST_F(Triggers, AHandlerMaySwitchTheTriggerOffAsTheMoverComesIn) {
    // The gate switches itself off on entry: one enter, then one exit, nothing after.
    gate->onEnter.add(gate->object().ref(), "", "SetActive", CallbackArg::of(false));
    Character c = character({0.04f, 0, 0});
    // Sixty frames end at x = 5.04, short of the 5.5 needed to leave, so the exit can only come
    // from the gate switching off.
    walk(c, {5, 0, 0}, 60);
    EXPECT_THAT(c.probe->triggers, ElementsAre("enter Gate", "exit Gate"));
    EXPECT_THAT(pings(), ElementsAre("in:ping", "out:ping"));
    EXPECT_FALSE(gate->isInWorld());
}

}  // namespace
