#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "stations/Harvestable.h"
#include "stations/HarvestableParts.h"
#include "support/EngineFixture.h"

using namespace platform;
using game::Harvestable;
using game::HarvestableParts;

namespace {

TEST(HarvestableKey, ComposesLevelSubAreaAndChildIndex) {
    EXPECT_EQ(game::HarvestableKey(1, -1, 4), "1_Harvestable4");
    EXPECT_EQ(game::HarvestableKey(2, 0, 4), "2_0_Harvestable4");
    EXPECT_EQ(game::HarvestableKey(2, 1, 5), "2_1_Harvestable5");
    EXPECT_EQ(game::HarvestableKey(3, 2, 10), "3_2_Harvestable10");
}

class PlantRegrowth : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PrefStore::instance().reset();
    }
    void TearDown() override {
        PrefStore::instance().reset();
        EngineFixture::TearDown();
    }
};

TEST_F(PlantRegrowth, EveryFruitReturnsToItsRestPoseInItsFixedOrder) {
    SceneObject* o = make("Plant");
    auto* plant = o->addComponent<Harvestable>();
    std::vector<SceneObject*> fruit;
    for (int i = 0; i < 3; ++i) {
        SceneObject* f = make("Fruit", o);
        f->setLocalPosition({static_cast<float>(i), 1, 0});
        f->setLocalEulerAngles({0, 30.0f * i, 0});
        f->addComponent<HarvestableParts>();
        plant->Parts.push_back(f);
        fruit.push_back(f);
    }
    plant->SetUp();
    ASSERT_EQ(plant->OrigiParts.size(), 3u);

    // Harvested: the fruit flew off and was put away, the plant hidden.
    for (SceneObject* f : fruit) {
        f->setLocalPosition({9, 9, 9});
        f->setActive(false);
    }
    plant->Parts.clear();
    plant->IsUsed = true;
    plant->prefname = "1_Harvestable0";
    Prefs::setInt(plant->prefname, 1);
    o->setActive(false);

    plant->ResetUsed();
    EXPECT_FALSE(plant->IsUsed);
    EXPECT_EQ(Prefs::getInt("1_Harvestable0"), 0);
    EXPECT_TRUE(o->activeSelf());
    ASSERT_EQ(plant->Parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plant->Parts[i].get(), fruit[i]);
        EXPECT_TRUE(fruit[i]->activeSelf());
        EXPECT_EQ(fruit[i]->localPosition(), Vec3(static_cast<float>(i), 1, 0));
        EXPECT_NEAR(fruit[i]->localEulerAngles().y, 30.0f * i, 1e-3);
    }
}

}  // namespace
