/*
 * Checks two components that switch decorations on or off as their holder is enabled. Both draw
 * from the shared random generator, so a test seeds it, makes the same draws itself to predict the
 * outcome, seeds it again with the same value and then switches the holder on. Switching the
 * holder off afterwards lets the next seed enable the component afresh.
 */
#include "platform/math/Random.h"
#include "presentation/Rand_Obj.h"
#include "presentation/RandomObj.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

class Decorations : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // The generator outlives the fixture, so the last seed used here would otherwise carry
        // over into later tests.
        Random::instance().seed(1);
        EngineFixture::TearDown();
    }
    // The decorations under a holder that starts switched off, so that its component is enabled
    // only when the test switches the holder on.
    SceneObject* holder(int count) {
        SceneObject* h = make("Holder");
        h->setActive(false);
        for (int i = 0; i < count; ++i)
            pots.push_back(make("Pot" + std::to_string(i), h));
        return h;
    }
    // One digit per pot in the order they were made: "0100" means that Pot1 alone is on.
    // activeSelf reads a pot's own switch, so the result holds even while the holder is off.
    std::string shown() const {
        std::string s;
        for (SceneObject* pot : pots)
            s += pot->activeSelf() ? '1' : '0';
        return s;
    }
    std::vector<SceneObject*> pots;
};

TEST_F(Decorations, RandomObjShowsTheLastRecordWhoseRangeHoldsTheDrawOrElseTheFirst) {
    SceneObject* h = holder(4);
    auto* random = h->addComponent<game::RandomObj>();
    // 0..9 are drawn: 0-2 show Pot1, 3-9 Pot2 (a later match wins over Pot1's 0-5), Pot3 never.
    const int ranges[4][2] = {{20, 30}, {0, 5}, {3, 9}, {-5, -1}};
    for (int i = 0; i < 4; ++i)
        random->rands.push_back({pots[static_cast<size_t>(i)], ranges[i][0], ranges[i][1]});
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::instance().seed(seed);
        const int r = Random::instance().range(0, 10);
        Random::instance().seed(seed);
        h->setActive(true);
        EXPECT_EQ(shown(), r <= 2 ? "0100" : "0010") << "drew " << r;
        h->setActive(false);
    }
    EXPECT_EQ(random->rands[1].Min, 0) << "a chosen record keeps its range";
    EXPECT_EQ(random->rands[2].Min, 3);

    // No range can hold the draw: the first record shows.
    random->rands[1].Min = random->rands[2].Min = 50;
    random->rands[1].Max = random->rands[2].Max = 60;
    h->setActive(true);
    EXPECT_EQ(shown(), "1000");
}

TEST_F(Decorations, Rand_ObjShowsOneAtRandomHalfTheTimeAndAllOtherwise) {
    SceneObject* h = holder(3);
    auto* rand = h->addComponent<game::Rand_Obj>();
    for (SceneObject* pot : pots)
        rand->Objs.push_back(pot);
    int alone = 0, all = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::instance().seed(seed);
        // The order and number of draws must match the component's: first 0 or 1, then an index
        // only after a 1. A 1 followed by index 2 predicts "001".
        const bool single = Random::instance().range(0, 2) == 1;
        const int chosen = single ? Random::instance().range(0, 3) : -1;
        std::string expected = "111";
        if (single) expected = std::string(3, '0').replace(static_cast<size_t>(chosen), 1, "1");
        Random::instance().seed(seed);
        pots[0]->setActive(false);  // left hidden by an earlier visit
        h->setActive(true);
        EXPECT_EQ(shown(), expected) << "seed " << seed;
        h->setActive(false);
        (single ? alone : all) += 1;
    }
    // Makes sure the 40 seeds reached both outcomes.
    EXPECT_GT(alone, 0);
    EXPECT_GT(all, 0);
}

TEST_F(Decorations, Rand_ObjWithNothingToChooseChangesNothingAndDrawsNothing) {
    SceneObject* h = holder(2);
    pots[1]->setActive(false);
    h->addComponent<game::Rand_Obj>();
    Random::instance().seed(7);
    h->setActive(true);
    EXPECT_EQ(shown(), "10");
    // If the empty component had drawn a number, this would be the second draw after seed 7, not
    // the first one that is taken again below.
    const int next = Random::instance().range(0, 1000);
    Random::instance().seed(7);
    EXPECT_EQ(next, Random::instance().range(0, 1000)) << "seeded runs draw the same with or without it";
}

}  // namespace
