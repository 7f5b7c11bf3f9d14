/*
 * Checks that a component type is marked as handling the pointer when it, or a class it derives
 * from, overrides a pointer method.
 */
#include "platform/reflect/TypeBuilder.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

namespace {

class Tappable : public platform::Component {
    ORBIT_COMPONENT(Tappable, platform::Component)
public:
    // The body can stay empty: the mark depends on the override existing, not on what it does.
    void onPointerClick(const platform::PointerEvent&) override {}
};
ORBIT_REGISTER(Tappable)

// Inherits the handler without overriding it again.
class TappableChild : public Tappable {
    ORBIT_COMPONENT(TappableChild, Tappable)
};
ORBIT_REGISTER(TappableChild)

TEST(PointerHandlers, TypesOverridingAPointerMomentAreMarkedAndOthersAreNot) {
    EXPECT_TRUE(Tappable::staticType().handlesPointer);
    EXPECT_TRUE(TappableChild::staticType().handlesPointer);
    EXPECT_FALSE(testing_support::Recorder::staticType().handlesPointer);
}

}  // namespace
