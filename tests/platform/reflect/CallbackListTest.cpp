/*
 * Covers callback lists, whose entries name a target object, a component type and an operation by
 * string, and the type descriptions that hold such names. An empty component name addresses the
 * object itself. Invoking a list resolves its entries in order, skips those whose target or
 * component is absent, reports those whose names or argument types do not match, and carries on
 * with the rest. Recorder shows the effects through its fields and through a static journal that
 * outlives a single test, so tests clear the journal before the run they measure.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"
#include "support/UnknownNames.h"

#include <gmock/gmock.h>

using namespace platform;
using testing_support::Recorder;

namespace {

using Callbacks = testing_support::EngineFixture;

// Runs another list, or rewrites the list it was run from, from inside a running list.
class Relay : public Component {
    ORBIT_COMPONENT(Relay, Component)
public:
    // Publishes both methods under the strings that list entries use; entries find an operation by
    // its declared name, not by the C++ member.
    static void declare(TypeBuilder<Relay>& t) {
        t.op("RunInner", &Relay::RunInner);
        t.op("RewriteOuter", &Relay::RewriteOuter);
    }
    void RunInner() {
        if (inner) inner->invoke();
    }
    // Replaces the entries of the list that is running at that moment. With three entries in
    // outer, the vector shrinks to one while the third is still due, so a walk over the live
    // vector would miss it or read freed elements.
    void RewriteOuter() {
        if (!outer) return;
        outer->entries.clear();
        outer->add(&object(), "Recorder", "SetNumber", CallbackArg::of(-1));
    }
    // Neither list is owned. Both pointers refer to locals of the test, and a null one turns its
    // operation into a no-op.
    CallbackList* inner = nullptr;
    CallbackList* outer = nullptr;
};
ORBIT_REGISTER(Relay)

TEST_F(Callbacks, ARunningListRunsItsEntriesAsTheyStoodWhateverItsEntriesDoMeanwhile) {
    SceneObject* o = make("o");
    auto* r = o->addComponent<Recorder>();
    r->tag = "r";
    auto* relay = o->addComponent<Relay>();
    CallbackList outer, inner;
    relay->inner = &inner;
    relay->outer = &outer;
    // The inner list is longer than the outer one, and runs while the outer one is running.
    for (int i = 0; i < 3; ++i)
        inner.add(o, "Recorder", "Ping");
    // The order matters: the inner run happens at the first entry, the rewrite at the second, and
    // SetNumber(5) comes last to prove that the entries after both still run as they stood.
    outer.add(o, "Relay", "RunInner");
    outer.add(o, "Relay", "RewriteOuter");
    outer.add(o, "Recorder", "SetNumber", CallbackArg::of(5));
    // Twice: the second run walks copies kept from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Recorder::journal().clear();
        // Reset so that the 5 expected below must come from this round and not from the one
        // before.
        r->number = 0;
        outer.invoke();
        EXPECT_THAT(Recorder::journal(), ::testing::ElementsAre("r:ping", "r:ping", "r:ping"));
        EXPECT_EQ(r->number, 5) << "the entry after the rewrite still ran";
        ASSERT_EQ(outer.entries.size(), 1u);
        // Only SetNumber(-1) is left now, so number goes from 5 to -1.
        outer.invoke();
        EXPECT_EQ(r->number, -1) << "the next run walks the rewritten list";
        // Puts the original three entries back, so the second round starts from the same list as
        // the first.
        outer.entries.clear();
        outer.add(o, "Relay", "RunInner");
        outer.add(o, "Relay", "RewriteOuter");
        outer.add(o, "Recorder", "SetNumber", CallbackArg::of(5));
    }
}

TEST_F(Callbacks, RunInOrderWithTheirArgumentsAndSkipGoneTargets) {
    Recorder::journal().clear();
    SceneObject* a = make("a");
    SceneObject* gone = make("gone");
    SceneObject* panel = make("panel");
    auto* ra = a->addComponent<Recorder>();
    ra->tag = "a";
    gone->addComponent<Recorder>()->tag = "gone";
    Recorder::journal().clear();

    CallbackList list;
    list.add(a, "Recorder", "SetNumber", CallbackArg::of(42));
    list.add(gone, "Recorder", "Ping");
    list.add(a, "Recorder", "Ping");
    // The empty component name sends SetActive to the panel object itself instead of to one of its
    // components.
    list.add(panel, "", "SetActive", CallbackArg::of(false));
    int heard = 0;
    list.addListener([&] { ++heard; });

    // The entry for this object stays in the list. Its target is gone by the time of the invoke,
    // so "gone:ping" must not appear, while the entries behind it still run.
    world().destroy(gone);
    step();
    Recorder::journal().clear();
    list.invoke();

    EXPECT_EQ(ra->number, 42);
    EXPECT_THAT(Recorder::journal(), ::testing::ElementsAre("a:ping"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(heard, 1);
}

TEST_F(Callbacks, AComponentArgumentIsThatComponentOnTheGivenObjectOrNone) {
    SceneObject* o = make("o");
    auto* r = o->addComponent<Recorder>();
    SceneObject* other = make("other");
    auto* found = other->addComponent<Recorder>();
    SceneObject* bare = make("bare");
    CallbackList list;
    // The argument names an object, but SetPeer takes a component. The list looks for that
    // component on the given object, so peer becomes the Recorder on other, not the one on o.
    list.add(o, "Recorder", "SetPeer", CallbackArg::of(ObjectRef(other)));
    list.invoke();
    EXPECT_EQ(r->peer.get(), found);
    CallbackList none;
    // peer still points at found from the first list, so a null afterwards proves that the call
    // was made with none rather than skipped.
    none.add(o, "Recorder", "SetPeer", CallbackArg::of(ObjectRef(bare)));
    none.invoke();
    EXPECT_EQ(r->peer.get(), nullptr) << "an object without the component passes none";
}

TEST_F(Callbacks, RunRegardlessOfTheTargetsActiveState) {
    SceneObject* o = make("o");
    auto* r = o->addComponent<Recorder>();
    o->setActive(false);
    CallbackList list;
    list.add(o, "Recorder", "SetNumber", CallbackArg::of(3));
    list.invoke();
    EXPECT_EQ(r->number, 3);
}

TEST_F(Callbacks, AnEntryNamingNothingIsAnUnknownNameAndTheRestStillRun) {
    SceneObject* o = make("o");
    auto* r = o->addComponent<Recorder>();
    SceneObject* bare = make("bare");
    CallbackList list;
    // The next four entries fail on the component type, the operation, the argument type, and an
    // operation of the object itself. Their messages are expected in list order.
    list.add(o, "Nobody", "Ping");
    list.add(o, "Recorder", "Fly");
    list.add(o, "Recorder", "SetNumber", CallbackArg::of(1.5f));
    list.add(o, "", "Fly");
    list.add(bare, "Recorder", "Ping");  // a component that is absent is skipped, not unknown
    // Last on purpose: number can only become 5 if the run continues past every failed and skipped
    // entry.
    list.add(o, "Recorder", "SetNumber", CallbackArg::of(5));
    testing_support::ExpectUnknownNames unknown;
    list.invoke();
    EXPECT_THAT(unknown.names(),
                ::testing::ElementsAre(::testing::HasSubstr("Nobody"), ::testing::HasSubstr("Fly"),
                                       ::testing::HasSubstr("SetNumber"), ::testing::HasSubstr("Fly")));
    EXPECT_EQ(r->number, 5);
}

TEST_F(Callbacks, CheckNamesWhatCannotRun) {
    struct Case {
        CallbackEntry entry;
        const char* problem;  // empty: fine
    };
    // The object of each entry is left empty, because check judges the names and the argument type
    // without needing a live target. It returns an empty string when the entry can run.
    const Case cases[] = {
        {{{}, "Recorder", "Ping", {}}, ""},
        {{{}, "Recorder", "SetNumber", CallbackArg::of(1)}, ""},
        {{{}, "Recorder", "SetNumber", CallbackArg::of(1.5f)}, "takes int, not float"},
        {{{}, "Recorder", "Fly", {}}, "has no operation Fly"},
        {{{}, "Nobody", "Ping", {}}, "unknown component type Nobody"},
        {{{}, "", "SetActive", CallbackArg::of(true)}, ""},
        {{{}, "", "SetActive", {}}, "no operation SetActive taking none"},
    };
    for (const Case& c : cases) {
        std::string problem = CallbackList::check(c.entry);
        // A fine entry needs an exact comparison, since HasSubstr with an empty string matches any
        // message and would hide a false complaint.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.entry.operation;
        else
            EXPECT_THAT(problem, ::testing::HasSubstr(c.problem));
    }
}

TEST(TypeInfo, DescribesDeclaredFieldsInOrder) {
    const TypeInfo& t = Recorder::staticType();
    std::vector<std::string> names;
    t.forEachField([&](const FieldInfo& f) { names.push_back(f.name); });
    EXPECT_THAT(names, ::testing::ElementsAre("tag", "number", "speed", "target", "peer", "peers", "onDone"));
    EXPECT_EQ(t.findField("peers")->type->kind, ValueKind::List);
    // A list type describes its elements through a nested type, so peers reads as a List whose
    // element is a ComponentRef.
    EXPECT_EQ(t.findField("peers")->type->element->kind, ValueKind::ComponentRef);
    // Compares addresses: a reference field leads to the very TypeInfo object that staticType
    // returns, not to an equal copy.
    EXPECT_EQ(&t.findField("peer")->type->componentType(), &Recorder::staticType());
    EXPECT_EQ(TypeRegistry::instance().find("Recorder"), &t);
    EXPECT_TRUE(t.hasTick);
}

enum class Step { Empty, Fill, Straw, Drinking = 3, Used };
// The list repeats the enum with its explicit value, so both number alike: Empty 0, Fill 1, Straw
// 2, Drinking 3, and Used counts on to 4.
ORBIT_ENUM(Step, Empty, Fill, Straw, Drinking = 3, Used)

TEST(TypeInfo, EnumsKnowTheirValueNames) {
    const EnumInfo& e = *ValueTypeOf<Step>().enumInfo;
    EXPECT_EQ(e.name, "Step");
    EXPECT_STREQ(e.nameOf(4), "Used");
    EXPECT_EQ(e.valueOf("Straw"), 2);
    EXPECT_EQ(e.valueOf("Nope"), std::nullopt);
}

}  // namespace
