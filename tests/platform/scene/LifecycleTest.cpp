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
    static Recorder* record(SceneObject* o, const std::string& tag) {
        auto* r = o->addComponent<Recorder>();
        r->tag = tag;
        return r;
    }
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

    o->setActive(false);
    step();
    o->setActive(true);
    EXPECT_THAT(take(), ElementsAre("a:disable", "a:enable"));

    world().destroy(o);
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
    EXPECT_THAT(take(), ElementsAre("c:create", "c:enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("c:start", "c:fixed", "c:tick", "c:late"));

    parent->setActive(false);
    parent->setActive(true);
    step();
    EXPECT_THAT(take(), ElementsAre("c:disable", "c:enable", "c:fixed", "c:tick", "c:late"));
}

TEST_F(Lifecycle, ADisabledComponentStartsWhenEnabled) {
    SceneObject* o = make("o");
    Recorder* r = record(o, "r");
    take();
    r->setEnabled(false);
    step(2);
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
    r->setTickEnabled(false);
    step();
    EXPECT_THAT(take(), ElementsAre("r:fixed", "r:late"));
    r->setTickEnabled(true);
    step();
    EXPECT_THAT(take(), ElementsAre("r:fixed", "r:tick", "r:late"));
}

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
    EXPECT_THAT(take(), ElementsAre(":create", ":enable"));
    step();
    EXPECT_THAT(take(), ElementsAre("new:start", "new:fixed", "new:tick", "new:late"));
}

TEST_F(Lifecycle, TicksFollowTheOrderComponentsBecameActive) {
    SceneObject* late = make("late");
    late->setActive(false);
    record(late, "first-made");
    record(make("x"), "x");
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
    EXPECT_THAT(take(), ElementsAre("r:disable", "r:destroy"));
    EXPECT_TRUE(o->components().empty());
}

}  // namespace
