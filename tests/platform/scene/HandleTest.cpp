/*
 * Checks when a handle to an object or component starts to read empty. Destroying only marks the
 * target, so a handle keeps finding it until the step that ends the frame frees it; after that it
 * must stay empty even if the slot is taken again. Tests therefore call destroy, then step, then
 * look at the handles they took beforehand.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Marker;

namespace {

using Handles = testing_support::EngineFixture;

TEST_F(Handles, ReadEmptyOnceTheDestroyedTargetIsFreedAtFrameEnd) {
    SceneObject* o = make("o");
    Marker* m = o->addComponent<Marker>();
    ObjectRef objectRef = o;
    Ref<Marker> markerRef = m;

    world().destroy(o);
    EXPECT_TRUE(objectRef) << "marked at once, freed at the end of the frame";
    EXPECT_TRUE(objectRef->isDestroyed());
    step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(markerRef.get(), nullptr);
}

TEST_F(Handles, AReusedSlotDoesNotReviveAnOldHandle) {
    ObjectRef old = make("first");
    world().destroy(old.get());
    step();
    SceneObject* fresh = make("second");
    // Both handles now carry the same index, so the index alone cannot tell the old holder from
    // the new object.
    EXPECT_EQ(fresh->handle().index, old.handle().index) << "the freed slot is taken again";
    EXPECT_FALSE(old);
    EXPECT_EQ(ObjectRef(fresh)->name(), "second");
}

TEST_F(Handles, ARenewedHandleEmptiesOldReferencesButLeavesTheObjectAndItsParts) {
    SceneObject* o = make("pooled");
    ObjectRef child = make("child", o);
    Ref<Marker> part = o->addComponent<Marker>();
    ObjectRef before = o;
    // Only the object's own handle changes here. The object keeps its address, its child and its
    // component, and the step below shows that it was not queued for destruction.
    world().renewHandle(*o);
    EXPECT_FALSE(before) << "a holder from before sees it gone";
    EXPECT_EQ(ObjectRef(o).get(), o) << "a reference taken now finds it";
    EXPECT_EQ(o->ref().get(), o);
    EXPECT_EQ(part.get(), o->getComponent<Marker>()) << "its components keep their handles";
    EXPECT_EQ(child->parent(), o);
    step();
    EXPECT_FALSE(o->isDestroyed());
    EXPECT_FALSE(before);
    EXPECT_EQ(world().findObject("pooled"), o);
}

TEST_F(Handles, DestroyingAParentEmptiesTheWholeSubtree) {
    SceneObject* root = make("root");
    ObjectRef child = make("child", root);
    Ref<Marker> deep = make("deep", child.get())->addComponent<Marker>();
    // Only the root is named, yet the child and the component two levels down must go with it.
    world().destroy(root);
    step();
    EXPECT_FALSE(child);
    EXPECT_FALSE(deep);
}

TEST_F(Handles, ObjectsDestroyedTogetherLeaveTheirSiblingsInOrder) {
    // A parent, one of its children and that child's sibling go in one frame; the rest stay in order.
    SceneObject* keep = make("keep");
    SceneObject* parent = make("parent");
    ObjectRef inside = make("inside", parent);
    ObjectRef sibling = make("sibling", parent);
    SceneObject* a = make("a", keep);
    SceneObject* b = make("b", keep);
    SceneObject* c = make("c", keep);
    SceneObject* d = make("d", keep);
    // The sibling is destroyed by itself and then again as part of its parent's subtree, so one
    // frame end has to cope with an object reached in two ways.
    world().destroy(sibling.get());
    world().destroy(parent);
    world().destroy(b);
    world().destroy(d);
    step();
    EXPECT_FALSE(inside);
    EXPECT_FALSE(sibling);
    // Positions 1 and 3 of a, b, c, d go in the same frame; removing b shifts d from 3 to 2, so
    // removal by stale positions would take out the wrong child.
    EXPECT_EQ(keep->children(), (std::vector<SceneObject*>{a, c}));
    EXPECT_EQ(world().activeScene().roots(), (std::vector<SceneObject*>{keep}));
}

TEST_F(Handles, DefaultAndNullHandlesAreEmpty) {
    EXPECT_FALSE(ObjectRef());
    EXPECT_FALSE(Ref<Marker>(nullptr));
    EXPECT_TRUE(Handle{}.empty());
}

}  // namespace
