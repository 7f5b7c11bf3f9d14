// The game manager's regrowth and nearest-plant operations on plants in a scene. The stand-ins carry
// the names and fields of the plant and sub-area components the operations reach.

#include "support/GameFixture.h"

using namespace platform;

namespace {

// The test names the members in declare so that they can be reached by name, and counts resets to
// tell a regrown plant from one that was never asked to regrow.
class Harvestable : public Component {
    ORBIT_COMPONENT(Harvestable, Component)
public:
    static void declare(TypeBuilder<Harvestable>& t) {
        t.field("Parts", &Harvestable::Parts);
        t.field("IsUsed", &Harvestable::IsUsed);
        t.op("ResetUsed", &Harvestable::ResetUsed);
    }
    void ResetUsed() {
        IsUsed = false;
        ++resets;
    }
    // An empty list makes the plant bare, and the nearest-plant search then skips it.
    std::vector<ObjectRef> Parts;
    bool IsUsed = false;
    int resets = 0;
};
class SubArea : public Component {
    ORBIT_COMPONENT(SubArea, Component)
public:
    // Plants below an object with this component are locked until the flag is set; plants with no
    // such parent are open.
    static void declare(TypeBuilder<SubArea>& t) { t.field("Unlocked", &SubArea::Unlocked); }
    bool Unlocked = false;
};
ORBIT_REGISTER(Harvestable)
ORBIT_REGISTER(SubArea)

class HarvestedPlants : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        step();
        player->object().setPosition({0, 0, 0});
    }
    // The plant gets one part at once, since without it the search would pass it over.
    Harvestable* plant(Vec3 at, SceneObject* parent = nullptr) {
        SceneObject* o = make("Plant", parent);
        o->setPosition(at);
        auto* h = o->addComponent<Harvestable>();
        h->Parts.push_back(make("Fruit", o));
        return h;
    }
};

// The first nine stand 2 to 10 units away, so none is beyond ten. The tenth, at exactly 10, is
// still not beyond. The one at 25 joins the list as the eleventh, qualifies at once and leaves,
// which brings the size back to 10.
TEST_F(HarvestedPlants, TheTenthHarvestRegrowsTheFarthestPlantBeyondTenUnits) {
    std::vector<Harvestable*> plants;
    for (int i = 0; i < 9; ++i)
        plants.push_back(plant({2.0f + i, 0, 0}));
    for (Harvestable* p : plants)
        gm->ResetHarvestable(p, 0);
    for (Harvestable* p : plants)
        EXPECT_EQ(p->resets, 0) << "nine never regrow";

    Harvestable* near = plant({10, 0, 0});  // exactly 10: not beyond
    gm->ResetHarvestable(near, 0);
    EXPECT_EQ(gm->harveststable.size(), 10u);
    EXPECT_EQ(near->resets, 0);

    Harvestable* far = plant({0, 0, 25});
    gm->ResetHarvestable(far, 0);
    EXPECT_EQ(far->resets, 1) << "the farthest regrows";
    EXPECT_EQ(gm->harveststable.size(), 10u) << "and leaves the list";
}

// The plants at 1, 2 and 3 units are each ruled out for a different reason, so the one at 4 wins.
// Once the area is unlocked, the plant at 1 is nearer and takes its place.
TEST_F(HarvestedPlants, TheNearestPlantSkipsLockedHarvestedAndBareOnes) {
    SceneObject* lockedArea = make("Locked");
    auto* area = lockedArea->addComponent<SubArea>();
    plant({1, 0, 0}, lockedArea);
    Harvestable* used = plant({2, 0, 0});
    used->IsUsed = true;
    Harvestable* bare = plant({3, 0, 0});
    bare->Parts.clear();
    Harvestable* open = plant({4, 0, 0});
    plant({5, 0, 0});
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), open);

    area->Unlocked = true;
    EXPECT_NE(gm->GetRandomHarvestable(&player->object()), open)
        << "an unlocked sub-area's plant is eligible";
    open->object().setActive(false);
    lockedArea->setActive(false);
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object())->object().position().x, 5)
        << "inactive plants are not found";
}

TEST_F(HarvestedPlants, NoneWhenNothingCanBeHarvestedWithinAThousandUnits) {
    plant({1001, 0, 0});
    plant({3, 0, 0})->IsUsed = true;
    EXPECT_EQ(gm->GetRandomHarvestable(&player->object()), nullptr);
}

TEST_F(HarvestedPlants, CreatingTheLevelEmptiesTheWaitingList) {
    // At one unit the plant is too near to regrow, so it is still waiting when the level is
    // created.
    gm->ResetHarvestable(plant({1, 0, 0}), 0);
    gm->CreateLevel();
    EXPECT_TRUE(gm->harveststable.empty());
}

}  // namespace
