/*
 * Exercises run-time lookup by string: components on an object or its parents, typed fields,
 * operations, list lengths and component references. A lookup that fails returns null, false or
 * nullopt and also reports a message. The tests therefore open an ExpectUnknownNames just before
 * the failing calls and read the gathered messages from it, while results that are merely empty
 * are checked outside its scope.
 */
#include "platform/reflect/ByName.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"
#include "support/UnknownNames.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::ExpectUnknownNames;
using testing_support::Recorder;

namespace {

using ByName = testing_support::EngineFixture;

TEST_F(ByName, FindsComponentsAboveByTypeName) {
    SceneObject* top = make("top");
    SceneObject* leaf = make("leaf", make("mid", top));
    auto* r = top->addComponent<Recorder>();
    EXPECT_EQ(FindComponentInParents(*leaf, "Recorder"), r);
    // Recorder is a known type that sits two levels up on top, so null here means absent. It is
    // not an unknown name and needs no collector.
    EXPECT_EQ(FindComponent(*leaf, "Recorder"), nullptr);
    ExpectUnknownNames unknown;
    EXPECT_EQ(FindComponentInParents(*leaf, "NoSuchType"), nullptr);
    EXPECT_EQ(FindComponent(*leaf, "NoSuchType"), nullptr);
    EXPECT_THAT(unknown.names(), ElementsAre(HasSubstr("NoSuchType"), HasSubstr("NoSuchType")));
}

TEST_F(ByName, ReadsOnlyFieldsOfTheAskedType) {
    auto* r = make("o")->addComponent<Recorder>();
    r->number = 4;
    ASSERT_NE(FieldValue<int>(*r, "number"), nullptr);
    EXPECT_EQ(*FieldValue<int>(*r, "number"), 4);
    *FieldValue<int>(*r, "number") = 9;
    // FieldValue hands out a pointer into the component itself, so the 9 written through it shows
    // up in the member.
    EXPECT_EQ(r->number, 9);
    ExpectUnknownNames unknown;
    // The field exists but holds an int. Asking for it as float fails just as a missing name does,
    // with the same "has no field" message.
    EXPECT_EQ(FieldValue<float>(*r, "number"), nullptr);
    EXPECT_EQ(FieldValue<int>(*r, "missing"), nullptr);
    EXPECT_THAT(unknown.names(), ElementsAre(HasSubstr("Recorder has no field number"),
                                             HasSubstr("Recorder has no field missing")));
}

TEST_F(ByName, InvokesOperationsWithMatchingArguments) {
    auto* r = make("o")->addComponent<Recorder>();
    EXPECT_TRUE(InvokeOperation(*r, "SetNumber", CallbackArg::of(12)));
    EXPECT_EQ(r->number, 12);
    ExpectUnknownNames unknown;
    // A wrong argument type and a missing argument are refused before the operation runs, so
    // number keeps the 12 set above.
    EXPECT_FALSE(InvokeOperation(*r, "SetNumber", CallbackArg::of(1.0f)));
    EXPECT_FALSE(InvokeOperation(*r, "SetNumber"));
    EXPECT_FALSE(InvokeOperation(*r, "Nope"));
    EXPECT_EQ(r->number, 12);
    EXPECT_EQ(unknown.names().size(), 3u);
    EXPECT_THAT(unknown.names().back(), HasSubstr("Recorder has no operation Nope"));
}

TEST_F(ByName, AnUnknownNameIsAlsoALoggedError) {
    auto* r = make("o")->addComponent<Recorder>();
    ExpectUnknownNames unknown;
    Log::Capture log;
    EXPECT_EQ(FindComponent(r->object(), "NoSuchType"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("NoSuchType"));
}

}  // namespace

namespace {

TEST_F(ByName, MeasuresListFieldsOfAnyElement) {
    auto* r = make("o")->addComponent<Recorder>();
    r->peers = {r, r, r};
    EXPECT_EQ(ListLength(*r, "peers"), 3u);
    ExpectUnknownNames unknown;
    // nullopt rather than 0 keeps a wrong name distinct from a list that is empty.
    EXPECT_EQ(ListLength(*r, "number"), std::nullopt) << "not a list";
    EXPECT_EQ(ListLength(*r, "missing"), std::nullopt);
    EXPECT_EQ(unknown.names().size(), 2u);
}

TEST_F(ByName, FollowsComponentReferenceFields) {
    auto* a = make("a")->addComponent<Recorder>();
    auto* b = make("b")->addComponent<Recorder>();
    a->peer = b;
    EXPECT_EQ(ReferencedComponent(*a, "peer"), b);
    EXPECT_EQ(ReferencedComponent(*b, "peer"), nullptr) << "empty";
    {
        ExpectUnknownNames unknown;
        EXPECT_EQ(ReferencedComponent(*a, "target"), nullptr) << "an object reference is not a component";
        EXPECT_EQ(ReferencedComponent(*a, "missing"), nullptr);
        EXPECT_EQ(unknown.names().size(), 2u);
    }
    world().destroy(b);
    step();
    // No collector is open any more: a reference whose target was destroyed reads as null, like
    // one that was never set.
    EXPECT_EQ(ReferencedComponent(*a, "peer"), nullptr) << "gone, which is no unknown name";
}

}  // namespace
