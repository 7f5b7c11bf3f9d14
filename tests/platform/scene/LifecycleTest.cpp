/*
 * Pins down the order in which components hear their moments: create and enable as soon as they
 * are in play, start before their first ticks, then fixed, tick and late in each frame, and
 * disable and destroy when they are freed. Recorders append "tag:moment" to one shared static
 * journal, and tests alternate between causing something and taking the journal's contents. The
 * later tests also check the room that the world's tick lists keep for components not yet created.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Recorder;

namespace {

class Lifecycle : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal().clear();
    }
    static std::vector<std::string>& journal() { return Recorder::journal(); }
    // The tag is set only after the component is added. On a live, active object create and enable
    // have run by then and are logged with a blank tag; on a switched-off object they are still to
    // come and will carry the tag.
    static Recorder* record(SceneObject* o, const std::string& tag) {
        auto* r = o->addComponent<Recorder>();
        r->tag = tag;
        return r;
    }
    // Returns the entries since the last call and empties the journal, so each expectation covers
    // one phase. Calling it without using the result throws away moments a test does not care
    // about.
    static std::vector<std::string> take() {
        auto out = journal();
        journal().clear();
        return out;
    }
};

TEST_F(Lifecycle, MomentsRunInOrderOverAComponentsLife) {
    SceneObject* o = make("thing");
    auto* r = o->addComponent<Recorder>();
    // The tag is set after creation, so the first two moments are untagged.
    r->tag = "a";
    EXPECT_THAT(take(), ElementsAre(":create", ":enable"));

    step();
    EXPECT_THAT(take(), ElementsAre("a:start", "a:fixed", "a:tick", "a:late"));
    step();
    EXPECT_THAT(take(), ElementsAre("a:fixed", "a:tick", "a:late"));

    // Disable and enable are logged by the setActive calls themselves; the step between them adds
    // nothing, because an inactive object gets no ticks.
    o->setActive(false);
    step();
    o->setActive(true);
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:enable"));

    world().destroy(o);
    // Destroying only marks the object, so nothing is logged yet. The frame end then logs disable
    // and destroy, with no tick in between although a full frame ran.
    EXPECT_THAT(take(), IsEmpty());
    step();
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

TEST_F(Lifecycle, StartWaitsUntilTheObjectIsActiveAndRunsOnce) {
    SceneObject* parent = make("parent");
    parent->setActive(false);
    SceneObject* child = make("child", parent);
    record(child, "c");
    step(3);
    EXPECT_THAT(take(), IsEmpty());

    parent->setActive(true);
    // Creation was held back for as long as the parent was off, and the tag was set in the
    // meantime, so here even create is tagged.
    EXPECT_THAT(take(), ElementsAre("c:create", "c:enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("c:start", "c:fixed", "c:tick", "c:late"));

    parent->setActive(false);
    parent->setActive(true);
    step();
    // Going off and on again repeats disable and enable but not start, which a component hears
    // once in its life.
    EXPECT_THAT(take(), ElementsAre("c:disable", "c:enable", "c:fixed", "c:tick", "c:late"));
}

TEST_F(Lifecycle, ADisabledComponentStartsWhenEnabled) {
    SceneObject* o = make("o");
    Recorder* r = record(o, "r");
    take();
    r->setEnabled(false);
    step(2);
    // Disable is heard even though start never ran, so a disable handler cannot count on start
    // having happened.
    EXPECT_THAT(take(), ElementsAre("r:disable"));
    r->setEnabled(true);
    step();
    EXPECT_THAT(take(), ElementsAre("r:enable", "r:start", "r:fixed", "r:tick", "r:late"));
}

TEST_F(Lifecycle, EverySceneCreationRunsBeforeAnyStart) {
    Scene& scene = world().createScene("Loaded", 1);
    SceneObject* a = world().createObjectIn(&scene, "a");
    SceneObject* b = world().createObjectIn(&scene, "b", a);
    record(a, "a");
    record(b, "b");
    EXPECT_THAT(take(), IsEmpty()) << "a scene that is not running yet meets no moment";

    // Activation walks the whole scene and creates every component before returning; start waits
    // for the next step, so a start handler can rely on all of the scene's components having been
    // created.
    world().activateScene(scene);
    EXPECT_THAT(take(), ElementsAre("a:create", "a:enable", "b:create", "b:enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("a:start", "b:start", "a:fixed", "b:fixed", "a:tick", "b:tick", "a:late",
                                    "b:late"));
}

TEST_F(Lifecycle, SwitchingTheFrameTickOffLeavesLateAndFixedTicks) {
    Recorder* r = record(make("o"), "r");
    step();
    take();
    // This switch concerns the frame tick alone. The component stays enabled, so no disable or
    // enable shows up in the journal.
    r->setTickEnabled(false);
    step();
    EXPECT_THAT(take(), ElementsAre("r:fixed", "r:late"));
    r->setTickEnabled(true);
    step();
    EXPECT_THAT(take(), ElementsAre("r:fixed", "r:tick", "r:late"));
}

// Creates one object from inside its own tick, which means while the world is going through its
// tick list. The flag limits this to the first tick, so the second frame of the test shows only
// the moments of the spawned recorder.
class Spawner : public Component {
    ORBIT_COMPONENT(Spawner, Component)
public:
    void tick() override {
        if (!spawned) {
            spawned = true;
            auto* r = make("spawned")->addComponent<Recorder>();
            r->tag = "new";
        }
    }
    static SceneObject* make(const char* n) { return World::instance().createObject(n); }
    bool spawned = false;
};
ORBIT_REGISTER(Spawner)

TEST_F(Lifecycle, ObjectsCreatedDuringATickFirstTickNextFrame) {
    make("spawner")->addComponent<Spawner>();
    step();
    // Only creation happens inside the spawning frame. The new recorder does not even get that
    // frame's late tick, although the late pass comes after the tick that made it.
    EXPECT_THAT(take(), ElementsAre(":create", ":enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("new:start", "new:fixed", "new:tick", "new:late"));
}

TEST_F(Lifecycle, TicksFollowTheOrderComponentsBecameActive) {
    SceneObject* late = make("late");
    late->setActive(false);
    record(late, "first-made");
    record(make("x"), "x");
    // The object made first becomes active second. If ticks followed the order of making,
    // first-made would come before x in every phase below.
    late->setActive(true);
    take();
    step();
    EXPECT_THAT(take(), ElementsAre("x:start", "first-made:start", "x:fixed", "first-made:fixed", "x:tick",
                                    "first-made:tick", "x:late", "first-made:late"));
}

TEST_F(Lifecycle, DestroyedComponentStopsTickingAtOnceAndIsFreedAtFrameEnd) {
    SceneObject* o = make("o");
    Recorder* r = record(o, "r");
    step();
    take();
    world().destroy(r);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr) << "a destroyed component is no longer found";
    step();
    // The component had started and ticked in the frame before, but once marked it gets no further
    // fixed, tick or late call, only its farewell at the frame end.
    EXPECT_THAT(take(), ElementsAre("r:disable", "r:destroy"));
    EXPECT_TRUE(o->components().empty());
}

// Stock made under a switched-off holder comes into play later without growing the tick lists,
// however it comes in; it runs its moments and ticks as any component does.
TEST_F(Lifecycle, SwitchedOffComponentsKeepTheirTickRoomUntilTheyAreCreated) {
    enum class Way { HolderOn, MovedIntoPlay, SwitchedOnItself };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"its holder is switched on", Way::HolderOn},
        {"it is moved under a live parent", Way::MovedIntoPlay},
        {"it is switched on under a live parent", Way::SwitchedOnItself},
    };
    SceneObject* stage = make("stage");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured afresh for each case, because the counter belongs to the world and may already
        // hold room for other components.
        const size_t keptBefore = world().roomKept();
        SceneObject* holder = make("holder");
        holder->setActive(false);
        SceneObject* stocked = make("stocked", holder);
        record(stocked, "s");
        record(make("part", stocked), "p");
        // Passing through another switched-off holder counts each component once.
        SceneObject* shelf = make("shelf");
        shelf->setActive(false);
        stocked->setParent(shelf);
        stocked->setParent(holder);
        // Switched off itself before it moves: the stage is live, so moving it while it is
        // switched on would already bring it into play, which is the case tested above this one.
        if (c.way == Way::SwitchedOnItself) {
            stocked->setActive(false);
            stocked->setParent(stage);
        }
        // One for the recorder on the stocked object and one for its part. Counting again on each
        // move between holders would give more than 2.
        ASSERT_EQ(world().roomKept(), keptBefore + 2);
        ASSERT_THAT(take(), IsEmpty());

        const std::vector<Component*>* lists[] = {&world().tickList(), &world().lateTickList(),
                                                  &world().fixedTickList()};
        // The data pointer and size of each list before the change. An unchanged pointer
        // afterwards shows that the list took its new entries without reallocating.
        std::vector<std::pair<Component* const*, size_t>> before;
        for (const auto* list : lists) {
            // Room for both components has to be there before they come into play; otherwise
            // adding them could move the list.
            EXPECT_GE(list->capacity(), list->size() + 2);
            before.emplace_back(list->data(), list->size());
        }
        switch (c.way) {
            case Way::HolderOn:
                holder->setActive(true);
                break;
            case Way::MovedIntoPlay:
                stocked->setParent(stage);
                break;
            case Way::SwitchedOnItself:
                stocked->setActive(true);
                break;
        }
        EXPECT_THAT(take(), ElementsAre("s:create", "s:enable", "p:create", "p:enable"));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lists[i]->data(), before[i].first) << "list " << i << " moved";
            EXPECT_EQ(lists[i]->size(), before[i].second + 2);
        }
        // The kept room has turned into real entries, so the count falls back to where it began;
        // if it did not, each round would hold on to two more places.
        EXPECT_EQ(world().roomKept(), keptBefore);
        step();
        EXPECT_THAT(take(), ElementsAre("s:start", "p:start", "s:fixed", "p:fixed", "s:tick", "p:tick",
                                        "s:late", "p:late"));
        // Clears the stage for the next case. Which parent the stocked object has depends on the
        // way taken, so it is destroyed by name as well as through its holder.
        world().destroy(stocked);
        world().destroy(holder);
        world().destroy(shelf);
        step();
        take();
    }
}

TEST_F(Lifecycle, StockThrownAwayBeforeItsFirstShowingGivesItsRoomBack) {
    const size_t keptBefore = world().roomKept();
    SceneObject* holder = make("holder");
    holder->setActive(false);
    record(make("stocked", holder), "s");
    Recorder* alone = record(make("other", holder), "o");
    ASSERT_EQ(world().roomKept(), keptBefore + 2);
    // The room falls in two steps: from 2 extra to 1 when this component goes alone, then to 0
    // when the holder takes the remaining one with it.
    world().destroy(alone);
    step();
    EXPECT_EQ(world().roomKept(), keptBefore + 1) << "a component destroyed on its own";
    world().destroy(holder);
    step();
    EXPECT_EQ(world().roomKept(), keptBefore) << "components destroyed with their object";
    EXPECT_THAT(take(), IsEmpty()) << "never created, they hear no moment";
}

}  // namespace
