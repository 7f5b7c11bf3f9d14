/*
 * Flies a star through its whole life: a second of vertical jitter, the flight to its target, then
 * its own removal. The tests hold it through a Ref, which turns false once the star is destroyed.
 */
#include "meta/Star.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class Stars : public testing_support::EngineFixture {
protected:
    game::Star* launch(SceneObject* target) {
        SceneObject* object = make("Star");
        object->setPosition({500, 500, 0});
        auto* star = object->addComponent<game::Star>();
        star->SetUp(target, 0);
        return star;
    }
};

TEST_F(Stars, AStarJittersForASecondThenFliesIntoItsTargetAndIsGone) {
    SceneObject* target = make("Number");
    target->setPosition({100, 1700, 0});
    Ref<game::Star> star = launch(target);
    int turns = 0;
    float last = 500, lastStep = 0, low = 500, high = 500;
    for (int i = 0; i < 58; ++i) {
        step();
        const Vec3 at = star->object().position();
        EXPECT_FLOAT_EQ(at.x, 500);
        // A negative product means this frame moved against the one before, which is a turn.
        // lastStep begins at 0, so the first frame cannot count as one.
        if ((at.y - last) * lastStep < 0) ++turns;
        lastStep = at.y - last;
        last = at.y;
        low = std::min(low, at.y);
        high = std::max(high, at.y);
    }
    EXPECT_GE(turns, 8) << "it goes up and down every tenth of a second";
    EXPECT_LT(high - low, 40) << "and stays about where it started";
    step(12);
    ASSERT_TRUE(star);
    EXPECT_LT(math::Distance(star->object().position(), target->position()), 100) << "flying in";
    step(60);
    EXPECT_FALSE(star) << "gone once within a unit of its target";
}

TEST_F(Stars, AStarWhoseTargetIsGoneDisappears) {
    SceneObject* target = make("Number");
    Ref<game::Star> star = launch(target);
    world().destroy(target);
    // Seventy frames outlast the second of jitter, so the star may vanish at once or when its
    // flight would begin.
    step(70);
    EXPECT_FALSE(star);
}

}  // namespace
