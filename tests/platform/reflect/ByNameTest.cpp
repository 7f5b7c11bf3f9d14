#include "platform/reflect/ByName.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Recorder;

namespace {

using ByName = testing_support::EngineFixture;

TEST_F(ByName, FindsComponentsAboveByTypeName) {
    SceneObject* top = make("top");
    SceneObject* leaf = make("leaf", make("mid", top));
    auto* r = top->addComponent<Recorder>();
    EXPECT_EQ(FindComponentInParents(*leaf, "Recorder"), r);
    EXPECT_EQ(FindComponent(*leaf, "Recorder"), nullptr);
    EXPECT_EQ(FindComponentInParents(*leaf, "NoSuchType"), nullptr);
}

TEST_F(ByName, ReadsOnlyFieldsOfTheAskedType) {
    auto* r = make("o")->addComponent<Recorder>();
    r->number = 4;
    ASSERT_NE(FieldValue<int>(*r, "number"), nullptr);
    EXPECT_EQ(*FieldValue<int>(*r, "number"), 4);
    *FieldValue<int>(*r, "number") = 9;
    EXPECT_EQ(r->number, 9);
    EXPECT_EQ(FieldValue<float>(*r, "number"), nullptr);
    EXPECT_EQ(FieldValue<int>(*r, "missing"), nullptr);
}

TEST_F(ByName, InvokesOperationsWithMatchingArguments) {
    auto* r = make("o")->addComponent<Recorder>();
    EXPECT_TRUE(InvokeOperation(*r, "SetNumber", CallbackArg::of(12)));
    EXPECT_EQ(r->number, 12);
    EXPECT_FALSE(InvokeOperation(*r, "SetNumber", CallbackArg::of(1.0f)));
    EXPECT_FALSE(InvokeOperation(*r, "SetNumber"));
    EXPECT_FALSE(InvokeOperation(*r, "Nope"));
    EXPECT_EQ(r->number, 12);
}

}  // namespace

namespace {

TEST_F(ByName, MeasuresListFieldsOfAnyElement) {
    auto* r = make("o")->addComponent<Recorder>();
    r->peers = {r, r, r};
    EXPECT_EQ(ListLength(*r, "peers"), 3u);
    EXPECT_EQ(ListLength(*r, "number"), std::nullopt) << "not a list";
    EXPECT_EQ(ListLength(*r, "missing"), std::nullopt);
}

TEST_F(ByName, FollowsComponentReferenceFields) {
    auto* a = make("a")->addComponent<Recorder>();
    auto* b = make("b")->addComponent<Recorder>();
    a->peer = b;
    EXPECT_EQ(ReferencedComponent(*a, "peer"), b);
    EXPECT_EQ(ReferencedComponent(*b, "peer"), nullptr) << "empty";
    EXPECT_EQ(ReferencedComponent(*a, "target"), nullptr) << "an object reference is not a component";
    EXPECT_EQ(ReferencedComponent(*a, "missing"), nullptr);
    world().destroy(b);
    step();
    EXPECT_EQ(ReferencedComponent(*a, "peer"), nullptr) << "gone";
}

}  // namespace
