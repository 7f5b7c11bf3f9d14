/*
 * Checks the transform side of scene objects: axes, local and world poses, parenting, sibling
 * order, activity through ancestors and clearing the world. Much of it concerns values that are
 * worked out late or kept: pose versions must move whenever a pose above or at an object changes
 * and stay still otherwise, and the kept inverse must match the current matrix. Several tests run
 * a table of changes in sequence on the same objects, so each row starts from the pose that the
 * one before it left.
 */
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

using namespace platform;

namespace {

using Transforms = testing_support::EngineFixture;

// Compares with a tolerance, since poses that went through rotations and inverses carry rounding
// errors.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, AxesFollowTheRotation) {
    struct Case {
        Vec3 euler, forward, right, up;
    };
    // The rows fix the sign conventions: a quarter turn about y swings forward from +z to +x, a
    // quarter turn about x points forward down, and one about z lifts right up to +y.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    };
    SceneObject* o = make("o");
    for (const Case& c : cases) {
        o->setEulerAngles(c.euler);
        ExpectNear(o->forward(), c.forward);
        ExpectNear(o->right(), c.right);
        ExpectNear(o->up(), c.up);
    }
}

TEST_F(Transforms, ParentingKeepsTheWorldPoseUnlessAskedNotTo) {
    SceneObject* parent = make("parent");
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    SceneObject* o = make("o");
    o->setPosition({10, 0, 4});

    o->setParent(parent);
    ExpectNear(o->position(), {10, 0, 4});
    // The world offset from the parent is 4 along z. The parent's right axis points to -z and its
    // scale is 2, so the offset reads as -4 / 2 = -2 along local x.
    ExpectNear(o->localPosition(), {-2, 0, 0});
    // The world size is kept too, so the local scale has to make up for the parent's 2.
    ExpectNear(o->lossyScale(), {1, 1, 1});

    o->setParent(nullptr);
    ExpectNear(o->position(), {10, 0, 4});

    o->setLocalPosition({1, 0, 0});
    o->setParent(parent, false);
    ExpectNear(o->localPosition(), {1, 0, 0});
    // With the local pose kept, one unit along local x becomes two units towards -z, so the object
    // jumps to z -2 and does not stay where it was.
    ExpectNear(o->position(), {10, 0, -2});
}

TEST_F(Transforms, MovingAParentMovesChildrenAndBumpsTheirPoseVersion) {
    SceneObject* parent = make("parent");
    SceneObject* child = make("child", parent);
    child->setLocalPosition({0, 1, 0});
    (void)child->position();
    // The position was read just before, so the child is up to date at this point and the new
    // version can only come from the parent's move.
    uint64_t before = child->poseVersion();
    parent->setPosition({3, 0, 0});
    EXPECT_NE(child->poseVersion(), before);
    ExpectNear(child->position(), {3, 1, 0});
}

// Changes above an object that is already waiting to be recomputed do not visit it again; its
// version must move all the same, and stay put while nothing above it moves.
TEST_F(Transforms, ADescendantsPoseVersionMovesWithEveryChangeAboveItWhetherReadInBetweenOrNot) {
    SceneObject* root = make("root");
    SceneObject* mid = make("mid", root);
    SceneObject* leaf = make("leaf", mid);
    const uint64_t start = leaf->poseVersion();
    root->setPosition({1, 0, 0});
    mid->setLocalPosition({0, 1, 0});  // the chain below root is dirty already
    const uint64_t afterBoth = leaf->poseVersion();
    EXPECT_GT(afterBoth, start);
    // The leaf's position has not been read since the first change, so it is still waiting to be
    // recomputed; these two changes must show in its version even so.
    mid->setLocalPosition({0, 2, 0});
    root->setPosition({2, 0, 0});
    const uint64_t afterMore = leaf->poseVersion();
    EXPECT_GT(afterMore, afterBoth);
    // A move in another tree, followed by a read of mid, must leave the leaf's version alone:
    // neither is a change above it.
    make("elsewhere")->setPosition({5, 0, 0});
    (void)mid->position();
    EXPECT_EQ(leaf->poseVersion(), afterMore) << "nothing above the leaf moved";
    ExpectNear(leaf->position(), {2, 2, 0});
}

TEST_F(Transforms, TheSceneWidePoseVersionMovesOnlyWithSomePose) {
    SceneObject* o = make("o");
    SceneObject* other = make("other");
    // A static counter across all objects, which lets a caller learn with one comparison whether
    // any pose may have changed. A new name, a new layer or reading a position does not count.
    uint64_t before = SceneObject::anyPoseVersion();
    o->setName("renamed");
    o->setLayer(3);
    (void)other->position();
    EXPECT_EQ(SceneObject::anyPoseVersion(), before);
    other->setLocalScale({2, 2, 2});
    EXPECT_NE(SceneObject::anyPoseVersion(), before);
    before = SceneObject::anyPoseVersion();
    o->rotate({0, 90, 0});
    EXPECT_NE(SceneObject::anyPoseVersion(), before);
}

// Writing the pose an object has already moves no version, so nothing mirroring it resyncs; any
// other value, down to a zero of the other sign, is a change.
TEST_F(Transforms, WritingThePoseAlreadyThereMovesNoVersion) {
    SceneObject* parent = make("parent");
    SceneObject* o = make("o", parent);
    SceneObject* child = make("child", o);
    parent->setPosition({1, 2, 3});
    parent->setEulerAngles({0, 30, 0});
    // A turned parent and a turned, scaled object make sure that writing back the same values is
    // tested on more than zeros and identity.
    o->setLocalPose({0, 1, 0}, math::Euler(10, 20, 30));
    o->setLocalScale({2, 2, 2});
    struct Case {
        const char* write;
        std::function<void()> run;
        bool moves;
    };
    // The order matters, since "the same" and "another" refer to what the earlier rows left
    // behind. The writes of unchanged values come first.
    const Case cases[] = {
        {"the same local pose", [&] { o->setLocalPose(o->localPosition(), o->localRotation()); }, false},
        {"the same local position", [&] { o->setLocalPosition(o->localPosition()); }, false},
        {"the same local rotation", [&] { o->setLocalRotation(o->localRotation()); }, false},
        {"the same local scale", [&] { o->setLocalScale(o->localScale()); }, false},
        {"the same world position of a root", [&] { parent->setPosition(parent->position()); }, false},
        {"another local position",
         [&] {
             o->setLocalPosition({0, 1.5f, 0});
         },
         true},
        {"a negative zero",
         [&] {
             // The row above left x at 0 and y at 1.5, so only the sign of the zero differs. The
             // two zeros are equal under ==, so a plain float comparison would miss this change.
             o->setLocalPosition({-0.0f, 1.5f, 0});
         },
         true},
        {"another local rotation", [&] { o->setLocalRotation(math::Euler(0, 90, 0)); }, true},
        {"another local pose",
         [&] {
             // Only the position differs here, so one changed half of a pose is enough to count as
             // a move.
             o->setLocalPose({0, 1, 0}, o->localRotation());
         },
         true},
        {"another world rotation", [&] { o->setRotation(math::Euler(0, 45, 0)); }, true},
        {"another world pose",
         [&] {
             o->setPositionAndRotation({4, 4, 4}, o->rotation());
         },
         true},
        {"another scale",
         [&] {
             o->setLocalScale({1, 1, 1});
         },
         true},
    };
    for (const Case& c : cases) {
        // Read straight before each change. The scene-wide, own and child versions have to agree
        // on whether the row was a move.
        const uint64_t any = SceneObject::anyPoseVersion();
        const uint64_t own = o->poseVersion(), below = child->poseVersion();
        c.run();
        EXPECT_EQ(SceneObject::anyPoseVersion() != any, c.moves) << c.write;
        EXPECT_EQ(o->poseVersion() != own, c.moves) << c.write;
        EXPECT_EQ(child->poseVersion() != below, c.moves) << c.write;
    }
    // A moved parent still carries a child whose own pose was written unchanged.
    const Vec3 before = child->position();
    // Only x changes, from 1 to 5, and the parent's rotation stays as it was, so everything below
    // it shifts by exactly 4 along x.
    parent->setPosition({5, 2, 3});
    // Writing an unchanged pose while the object waits for its parent's move to be taken in must
    // not cancel that pending update.
    o->setLocalPose(o->localPosition(), o->localRotation());
    ExpectNear(child->position(), before + Vec3(4, 0, 0));
}

// The inverse is kept between changes: after each kind of change it must be the inverse of the
// matrix as it is now, bit for bit what inverting it afresh gives.
TEST_F(Transforms, TheKeptInverseFollowsEveryChangeAboveAndAtTheObject) {
    SceneObject* root = make("root");
    SceneObject* mid = make("mid", root);
    SceneObject* o = make("o", mid);
    SceneObject* elsewhere = make("elsewhere");
    elsewhere->setPosition({0, 0, 9});
    root->setPosition({1, 2, 3});
    mid->setLocalPose({0, 1, 0}, math::Euler(0, 40, 0));
    o->setLocalPosition({0.5f, 0, 0});
    struct Case {
        const char* change;
        std::function<void()> run;
    };
    // The changes pile up, covering the object itself, its ancestors and two kinds of reparenting.
    // The first row changes nothing and shows that the kept inverse is right as it stands.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the object moved",
         [&] {
             o->setLocalPosition({0.5f, 0.25f, 0});
         }},
        {"the object turned", [&] { o->setRotation(math::Euler(10, 0, 5)); }},
        {"the object scaled",
         [&] {
             o->setLocalScale({2, 1, 0.5f});
         }},
        {"a grandparent moved",
         [&] {
             root->setPosition({-4, 0, 1});
         }},
        {"a parent turned",
         [&] {
             mid->rotate({0, 15, 0});
         }},
        {"put under another parent", [&] { o->setParent(elsewhere); }},
        {"put under another parent, local pose kept", [&] { o->setParent(mid, false); }},
        {"placed through the parent's inverse",
         [&] {
             o->setPosition({3, 3, 3});
         }},
    };
    for (const Case& c : cases) {
        (void)o->worldToLocal();  // kept from before the change
        c.run();
        // The inverse was also read just before the change, so an update that was missed would
        // hand back the old matrix here.
        const Mat4 kept = o->worldToLocal();
        const Mat4 fresh = glm::inverse(o->localToWorld());
        // Compares raw bytes, so even a difference in the last bit or in the sign of a zero fails;
        // the kept matrix must come from the same calculation.
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << c.change;
        // An object's own position is the origin of its local space, whatever its parents do.
        ExpectNear(o->inverseTransformPoint(o->position()), {0, 0, 0});
    }
}

TEST_F(Transforms, SiblingIndexReadsAndMoves) {
    SceneObject* p = make("p");
    SceneObject* a = make("a", p);
    SceneObject* b = make("b", p);
    SceneObject* c = make("c", p);
    EXPECT_EQ(c->siblingIndex(), 2);
    c->setSiblingIndex(0);
    EXPECT_THAT(p->children(), ::testing::ElementsAre(c, a, b));
    c->setAsLastSibling();
    EXPECT_THAT(p->children(), ::testing::ElementsAre(a, b, c));
    EXPECT_EQ(b->siblingIndex(), 1);
    SceneObject* r1 = make("r1");
    // p is the first root and r1 the second, so its index is 1; objects without a parent are
    // numbered among themselves.
    EXPECT_EQ(r1->siblingIndex(), 1) << "roots count among the scene's roots";
}

TEST_F(Transforms, ReservedChildRoomTakesChildrenInAndOutWithoutMovingTheList) {
    SceneObject* pile = make("pile");
    SceneObject* kept = make("kept", pile);
    SceneObject* items[] = {make("a"), make("b"), make("c")};
    // Four places: one for the child already there and three for the items that follow.
    pile->reserveChildren(4);
    ASSERT_THAT(pile->children(), ::testing::ElementsAre(kept)) << "reserving keeps what is there";
    // Taken after reserving, since the reserve itself may move the list. From here on the address
    // must not change.
    const SceneObject* const* room = pile->children().data();
    // In, out and in again, as pooled items come and go: the list stays where it was reserved.
    for (int round = 0; round < 2; ++round) {
        for (SceneObject* item : items)
            item->setParent(pile);
        EXPECT_THAT(pile->children(), ::testing::ElementsAre(kept, items[0], items[1], items[2]));
        EXPECT_EQ(pile->children().data(), room);
        items[1]->setParent(nullptr);
        // Taking out the middle item closes the gap: c goes from index 3 to 2.
        EXPECT_EQ(items[2]->siblingIndex(), 2);
        // Item b already has no parent at this point, so this also covers clearing the parent of
        // an object that has none.
        for (SceneObject* item : items)
            item->setParent(nullptr);
        EXPECT_THAT(pile->children(), ::testing::ElementsAre(kept));
        EXPECT_EQ(pile->children().data(), room);
    }
    // A request below the present capacity must not cut children off or reorder them.
    pile->reserveChildren(1);
    EXPECT_THAT(pile->children(), ::testing::ElementsAre(kept)) << "asking for less than there is";
}

TEST_F(Transforms, LookAtAndPointsBetweenSpaces) {
    SceneObject* o = make("o");
    o->setPosition({1, 0, 1});
    o->lookAt({1, 0, 5});
    ExpectNear(o->forward(), {0, 0, 1});
    o->lookAt({5, 0, 1});
    ExpectNear(o->forward(), {1, 0, 0});
    // The object stands at (1, 0, 1) and faces +x after the second lookAt, so two units ahead of
    // it is (3, 0, 1). The next line takes the same point back.
    ExpectNear(o->transformPoint({0, 0, 2}), {3, 0, 1});
    ExpectNear(o->inverseTransformPoint({3, 0, 1}), {0, 0, 2});
}

TEST_F(Transforms, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject* a = make("a");
    SceneObject* b = make("b", a);
    SceneObject* c = make("c", b);
    b->setActive(false);
    // Only the effective state changes: c's own flag stays on, which is why it comes back by
    // itself once the ancestors allow it.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    b->setActive(true);
    a->setActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // Leaving the inactive ancestor behind is enough to make c active again; nobody switches it
    // on.
    c->setParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(Transforms, ParentingUnderOwnChildIsRefused) {
    SceneObject* a = make("a");
    SceneObject* b = make("b", a);
    platform::Log::Capture log;
    // Would make a cycle, in which any walk up the parents would never end. The call is refused
    // with one logged error and leaves a as a root.
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

using WorldClear = testing_support::EngineFixture;

TEST_F(WorldClear, BumpsTheEpochSoKeptScenePointersCanBeDropped) {
    const uint64_t before = world().epoch();
    world().createScene("Loading");
    // Clearing leaves the world with an active scene named "Empty", so there is still one to ask
    // for. A holder of scene pointers can compare the epoch it noted earlier with the current one
    // to see that its pointers are out of date.
    world().clear();
    EXPECT_EQ(world().epoch(), before + 1);
    EXPECT_EQ(world().activeScene().name(), "Empty");
}

}  // namespace
