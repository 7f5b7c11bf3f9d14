/*
 * Checks the regions of a level: which ones start open, what work they restore, and which one the
 * jump key works. Regions hang under a level object and compare their number with the level's
 * saved sub-area when the first frame runs, so prefs have to be written before that step.
 */
#include "core/HarvestRules.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "progression/Level.h"
#include "progression/SubArea.h"
#include "support/GameFixture.h"
#include "support/Plants.h"

using namespace platform;
using game::SubArea;

namespace {

// Level 2 with its active sub-area saved as 2, and a region with one plant and a lock sign.
class Regions : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        Prefs::setInt("2_SubArea", 2);
        level = make("Level");
        level->addComponent<game::Level>()->WhichLevel = 2;
    }
    SubArea* region(int which, bool withPlant = true) {
        SceneObject* o = make("Region", level);
        auto* area = o->addComponent<SubArea>();
        area->Which = which;
        area->LockObj = make("Fence", o);
        // Plants stand 3 units apart by region number, at x 3, 6 and 9 for regions 1 to 3.
        if (withPlant)
            area->harvestables.push_back(
                testing_support::BuildPlant(o, {static_cast<float>(which) * 3, 0, 4}));
        return area;
    }
    SceneObject* level = nullptr;
};

TEST_F(Regions, ARegionAtOrBelowTheSavedNumberOpensAtStartAndItsPlantsCanBeTaken) {
    SubArea* open = region(2);
    SubArea* closed = region(3);
    step();
    EXPECT_TRUE(open->Unlocked);
    EXPECT_FALSE(open->LockObj->activeSelf());
    EXPECT_FALSE(closed->Unlocked);
    EXPECT_TRUE(closed->LockObj->activeSelf());
    // The query point is exactly where region 3's plant stands; the answer must still be region
    // 2's, 3 units away.
    EXPECT_EQ(game::NearestHarvestable({9, 0, 4}), open->harvestables[0].get())
        << "the nearer plant is behind the closed region's fence";
}

TEST_F(Regions, WorkIsRestoredAtStartAndARegionWithoutPlantsShowsNoProgress) {
    // One unit of saved work against one plant gives a progress of 1, hence done. Without plants
    // the work is still counted and saved, but progress stays 0.
    Prefs::setFloat("1_DoneCount", 1);
    SubArea* planted = region(1);
    SubArea* empty = region(2, false);
    step();
    EXPECT_FLOAT_EQ(planted->DoneCount, 1);
    EXPECT_FLOAT_EQ(planted->TheProgress, 1);
    EXPECT_TRUE(planted->IsDone);
    EXPECT_FLOAT_EQ(empty->TheProgress, 0);
    empty->AddDone();
    EXPECT_FLOAT_EQ(Prefs::getFloat("2_DoneCount"), 1);
    EXPECT_FLOAT_EQ(empty->TheProgress, 0);
    EXPECT_FALSE(empty->IsDone);
}

TEST_F(Regions, HoldingJumpWorksOnlyTheLevelsActiveRegion) {
    SubArea* earlier = region(1);
    SubArea* active = region(2);
    step();
    InputState::instance().keyChanged(Key::Space, true);
    // The key is held for three frames, yet two units are enough to pass, so the test does not
    // depend on which frame first sees the press.
    step(3);
    InputState::instance().keyChanged(Key::Space, false);
    step();
    EXPECT_FLOAT_EQ(earlier->DoneCount, 0);
    EXPECT_GE(active->DoneCount, 2);
    EXPECT_FLOAT_EQ(Prefs::getFloat("2_DoneCount"), active->DoneCount);
}

}  // namespace
