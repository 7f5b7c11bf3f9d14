/*
 * Copies an object tree and checks what the copy keeps and what it rewires: references that stay
 * inside the tree must move to the matching parts of the copy, while references that leave it keep
 * their target. The fixture builds a two-object template among the world's templates plus one
 * recorder outside it, then empties the journal. That journal is static and shared by the
 * recorders, so it has to be cleared between phases for a test to read just the moments its own
 * copy caused.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

using namespace platform;
using testing_support::Recorder;

namespace {

class TemplateCopy : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Recorder::journal().clear();
        outside = make("outside")->addComponent<Recorder>();
        outside->tag = "outside";

        // root (Recorder A) -> child (Recorder B); A points at B and at the child object, B at the
        // outside recorder, and A's callback list targets the child.
        root = world().createObjectIn(&world().templates(), "Tmpl");
        root->setLocalPosition({1, 2, 3});
        child = world().createObjectIn(nullptr, "Child", root);
        a = root->addComponent<Recorder>();
        b = child->addComponent<Recorder>();
        a->tag = "A";
        b->tag = "B";
        a->number = 7;
        a->peer = b;
        a->target = child;
        // One inner and one outer reference share this list, so the copy has to decide element by
        // element and not for the list as a whole.
        a->peers = {b, outside};
        a->onDone.add(child, "Recorder", "Ping");
        b->peer = outside;
        // Drops what the set-up itself logged, such as the creation of the outside recorder, which
        // lives in the running scene.
        Recorder::journal().clear();
    }

    Recorder* outside = nullptr;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

TEST_F(TemplateCopy, RepointsInnerReferencesAndKeepsOuterOnes) {
    SceneObject* copy = world().copy(*root);
    auto* ca = copy->getComponent<Recorder>();
    SceneObject* cchild = copy->child(0);
    auto* cb = cchild->getComponent<Recorder>();

    ASSERT_NE(ca, a);
    EXPECT_EQ(ca->number, 7);
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(ca->target.get(), cchild);
    ASSERT_EQ(ca->peers.size(), 2u);
    EXPECT_EQ(ca->peers[0].get(), cb);
    EXPECT_EQ(ca->peers[1].get(), outside);
    EXPECT_EQ(cb->peer.get(), outside);
    ASSERT_EQ(ca->onDone.entries.size(), 1u);
    EXPECT_EQ(ca->onDone.entries[0].target.get(), cchild);
    EXPECT_EQ(a->peer.get(), b) << "the template itself is untouched";
}

TEST_F(TemplateCopy, CreationRunsInsideTheCallAndStartBeforeTheFirstTick) {
    SceneObject* copy = world().copy(*root);
    // The tags already read A and B at creation, so the copied field values are in place before
    // the first moment runs.
    EXPECT_THAT(Recorder::journal(), ::testing::ElementsAre("A:create", "A:enable", "B:create", "B:enable"));
    Recorder::journal().clear();
    EXPECT_FALSE(copy->getComponent<Recorder>()->hasStarted());
    step();
    std::vector<std::string> copies;
    // The outside recorder starts and ticks in the same frame; rfind from position 0 matches its
    // tag only at the front of an entry, which leaves just the copy's moments.
    for (auto& e : Recorder::journal())
        if (e.rfind("outside", 0) != 0) copies.push_back(e);
    EXPECT_THAT(copies, ::testing::ElementsAre("A:start", "B:start", "A:fixed", "B:fixed", "A:tick", "B:tick",
                                               "A:late", "B:late"));
}

TEST_F(TemplateCopy, TakesTheTemplatesActiveStateAndPose) {
    // Switched off before the copy is made, so the copy takes over the flag and no create or
    // enable is due.
    root->setActive(false);
    SceneObject* parent = make("parent");
    parent->setLocalPosition({10, 0, 0});
    SceneObject* copy = world().copy(*root, parent);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_THAT(Recorder::journal(), ::testing::IsEmpty());
    EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->position(), Vec3(11, 2, 3));

    // This overload takes a world pose: under a parent at x 10 the copy still lands at x 5, where
    // a local reading would give 15.
    SceneObject* placed = world().copy(*root, Vec3(5, 5, 5), math::Euler(0, 90, 0), parent);
    EXPECT_NEAR(placed->position().x, 5, 1e-5);
    EXPECT_NEAR(placed->position().y, 5, 1e-5);
    EXPECT_NEAR(placed->eulerAngles().y, 90, 1e-3);
}

TEST_F(TemplateCopy, CopiesFromTheRunningSceneToo) {
    SceneObject* live = make("live");
    auto* r = live->addComponent<Recorder>();
    r->speed = 2.5f;
    SceneObject* copy = world().copy(*live);
    EXPECT_FLOAT_EQ(copy->getComponent<Recorder>()->speed, 2.5f);
    EXPECT_TRUE(copy->isLive());
}

}  // namespace
