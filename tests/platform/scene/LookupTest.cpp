/*
 * Checks how objects and components are found: across the whole scene, down through children, up
 * through parents, by path, and on a single object. Markers carry an id, so a result can be
 * compared as a list of numbers that shows both what was found and in which order. The last two
 * tests keep changing one object's components and repeat the same lookups after each change,
 * because these must follow a destroy at once and not only when the component is freed.
 */
#include "platform/ui/UiImage.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

using namespace platform;
using testing_support::Marker;

namespace {

class Lookups : public testing_support::EngineFixture {
protected:
    // Gives the marker an id after adding it; the ids have no effect on the search and serve only
    // to recognise the results.
    static Marker* mark(SceneObject* o, int id) {
        auto* m = o->addComponent<Marker>();
        m->id = id;
        return m;
    }
    template <class List>
    static std::vector<int> ids(const List& list) {
        std::vector<int> out;
        for (auto* m : list)
            out.push_back(m->id);
        return out;
    }
};

TEST_F(Lookups, SceneWideFindKeepsCreationOrderAndSkipsInactiveUnlessAsked) {
    mark(make("a"), 1);
    SceneObject* hidden = make("b");
    mark(hidden, 2);
    mark(make("c"), 3);
    hidden->setActive(false);

    // Marker 2 sits on the object switched off above, so it is missing here and returns to its
    // place between 1 and 3 when inactive ones are asked for.
    EXPECT_THAT(ids(world().findAll<Marker>()), ::testing::ElementsAre(1, 3));
    EXPECT_THAT(ids(world().findAll<Marker>(true)), ::testing::ElementsAre(1, 2, 3));
    EXPECT_EQ(world().findFirst<Marker>()->id, 1);
}

TEST_F(Lookups, SceneWideFindIgnoresTemplatesAndDyingObjects) {
    SceneObject* tmpl = world().createObjectIn(&world().templates(), "tmpl");
    mark(tmpl, 9);
    SceneObject* dying = make("dying");
    mark(dying, 4);
    world().destroy(dying);
    // Inactive objects are asked for as well, so the null result comes from the template and the
    // pending destroy, not from the activity filter. There is no step, so the dying object has not
    // been freed yet.
    EXPECT_EQ(world().findFirst<Marker>(true), nullptr);
}

TEST_F(Lookups, ChildrenSearchIsSelfFirstDepthFirstAndActiveOnlyByDefault) {
    SceneObject* root = make("root");
    SceneObject* a = make("a", root);
    SceneObject* a1 = make("a1", a);
    SceneObject* b = make("b", root);
    // The markers are added in the order 11, 20, 10 while the tree order is 10, 11, 20, so a
    // search that followed creation order would fail.
    mark(a1, 11);
    mark(b, 20);
    mark(a, 10);
    EXPECT_EQ(root->getComponentInChildren<Marker>()->id, 10) << "a comes before its child and its sibling";
    EXPECT_THAT(ids(root->getComponentsInChildren<Marker>()), ::testing::ElementsAre(10, 11, 20));

    a->setActive(false);
    // Switching a off hides its child a1 as well, which leaves 20 as the first match although a1's
    // own flag is still on.
    EXPECT_EQ(root->getComponentInChildren<Marker>()->id, 20);
    EXPECT_EQ(root->getComponentInChildren<Marker>(true)->id, 10);
    mark(root, 1);
    EXPECT_EQ(root->getComponentInChildren<Marker>()->id, 1) << "the object itself comes first";
}

TEST_F(Lookups, ParentSearchIsSelfFirstAndIgnoresActivity) {
    SceneObject* top = make("top");
    SceneObject* mid = make("mid", top);
    SceneObject* leaf = make("leaf", mid);
    mark(top, 1);
    EXPECT_EQ(leaf->getComponentInParent<Marker>()->id, 1);
    mark(mid, 2);
    mid->setActive(false);
    // The upward search stops at the nearest match, 2 on mid, even though mid is off and top with
    // 1 is active.
    EXPECT_EQ(leaf->getComponentInParent<Marker>()->id, 2);
    mark(leaf, 3);
    EXPECT_EQ(leaf->getComponentInParent<Marker>()->id, 3);
}

TEST_F(Lookups, PathsFindObjectsFromTheSceneRoot) {
    SceneObject* root = make("Root");
    SceneObject* child = make("Child", root);
    SceneObject* leaf = make("Leaf", child);
    EXPECT_EQ(world().findObject("Root/Child/Leaf"), leaf);
    // A search from an object starts below it, so its own name is left out of the path; a search
    // from the world starts with the root's name.
    EXPECT_EQ(root->find("Child/Leaf"), leaf);
    EXPECT_EQ(leaf->path(), "Root/Child/Leaf");
    EXPECT_EQ(world().findObject("Root/Nope"), nullptr);
}

// An object's own lookups read a list of its components' types kept beside the components: it has to
// follow every add, destroy and free, in order, for exact and base types alike.
TEST_F(Lookups, AnObjectsLookupsFollowItsComponentsThroughDestroyAndFree) {
    SceneObject* o = make("o");
    Marker* first = mark(o, 1);
    o->addComponent<UiImage>();  // found as a Graphic too
    Marker* second = mark(o, 2);
    mark(o, 3);
    auto markers = [&] { return ids(o->getComponents<Marker>()); };
    EXPECT_EQ(o->getComponent<Marker>(), first);
    EXPECT_NE(o->getComponent<Graphic>(), nullptr);

    // One change to the object and what its lookups must give afterwards. The steps build on each
    // other, so their order matters: each expectation assumes that all the earlier changes have
    // been made.
    struct Step {
        const char* what;
        std::function<void()> change;
        int firstId;  // 0: none left
        std::vector<int> ids;
        bool image;
    };
    // Destroying and freeing the first marker are separate steps with the same expected result,
    // because a lookup must skip a component as soon as it is marked, while it still sits in the
    // list.
    const Step steps[] = {
        {"the first marker destroyed", [&] { world().destroy(first); }, 2, {2, 3}, true},
        {"and freed at the frame end", [&] { world().flushDestroyed(); }, 2, {2, 3}, true},
        {"a marker added after the freeing", [&] { mark(o, 4); }, 2, {2, 3, 4}, true},
        {"the middle one destroyed and freed",
         [&] {
             world().destroy(second);
             world().flushDestroyed();
         },
         3,
         {3, 4},
         true},
        {"the image destroyed and freed",
         [&] {
             world().destroy(o->getComponent<Graphic>());
             world().flushDestroyed();
         },
         3,
         {3, 4},
         false},
        {"the object destroyed", [&] { world().destroy(o); }, 0, {}, false},
    };
    for (const Step& s : steps) {
        s.change();
        Marker* found = o->getComponent<Marker>();
        // Stands a missing marker in as 0, which no marker here uses as its id.
        EXPECT_EQ(found ? found->id : 0, s.firstId) << s.what;
        EXPECT_EQ(markers(), s.ids) << s.what;
        EXPECT_EQ(o->getComponent<Graphic>() != nullptr, s.image) << s.what;
        EXPECT_EQ(o->getComponent<UiImage>() != nullptr, s.image) << s.what;
    }
}

// Past the first few components the types are read from the components themselves: an object with
// many keeps finding them in order as ones before and after that point go.
TEST_F(Lookups, AnObjectWithManyComponentsFindsThemInOrderAsSomeGo) {
    SceneObject* o = make("o");
    // Index i holds the marker with id i + 1. The pointers are not cleared when their markers are
    // freed, so each may be used for only one destroy.
    std::vector<Marker*> marks;
    for (int id = 1; id <= 12; ++id)
        marks.push_back(mark(o, id));
    o->addComponent<UiImage>();  // the 13th
    auto markers = [&] { return ids(o->getComponents<Marker>()); };
    EXPECT_THAT(markers(), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));

    // This is id 10. It is only marked here; the first flush in the loop below frees it together
    // with id 1.
    world().destroy(marks[9]);  // past the first eight, waiting to be freed
    EXPECT_THAT(markers(), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12));
    for (int gone : {0, 1, 2}) {  // each freed one brings the ninth into the first eight
        world().destroy(marks[static_cast<size_t>(gone)]);
        world().flushDestroyed();
    }
    EXPECT_THAT(markers(), ::testing::ElementsAre(4, 5, 6, 7, 8, 9, 11, 12));
    EXPECT_EQ(o->getComponent<Marker>()->id, 4);
    ASSERT_NE(o->getComponent<Graphic>(), nullptr);
    // Takes out ids 4 to 9, which leaves 11, 12 and the image: an object that began with thirteen
    // components is now well below eight.
    for (int gone : {3, 4, 5, 6, 7, 8}) {
        world().destroy(marks[static_cast<size_t>(gone)]);
        world().flushDestroyed();
    }
    EXPECT_THAT(markers(), ::testing::ElementsAre(11, 12));
    EXPECT_EQ(o->getComponent<Marker>()->id, 11);
    EXPECT_NE(o->getComponent<Graphic>(), nullptr) << "the image moved into the first eight";
    // Not flushed, so the image is still waiting to be freed when the lookup must already miss it.
    world().destroy(o->getComponent<Graphic>());
    EXPECT_EQ(o->getComponent<UiImage>(), nullptr);
}

}  // namespace
