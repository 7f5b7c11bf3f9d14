// Filling scoops: they come at their pace while a blender keeps asking, glide to the cup's places
// from the last one down, stop at a full cup or one with solid filling, keep the old colour for a
// kind without one, and switch off a second after the last ask.

#include "stations/StationFixture.h"

#include "platform/render/MeshRenderer.h"
#include "stations/IceCream.h"

#include <gmock/gmock.h>

using namespace platform;
using game::IceCream;
using game::JuiceColor;

namespace {

// The fixture builds one copied cup whose three places stand at x = 0, 1 and 2, and a spout above
// them. Scoops hang under the cup itself, since SpawnParent is the cup. Only WaterMellon is given
// a material here, so another kind has none to switch to.
class Scoops : public testing_support::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        melon = AddJuice(JuiceColor::WaterMellon);
        SceneObject* scoop = Template("Scoop");
        Template("Ball", scoop)->addComponent<MeshRenderer>();
        pools->IceCreamPref = scoop;

        cup = world().copy(*CupTemplate());
        filling = cup->addComponent<IceCream>();
        filling->SpawnParent = cup;
        for (int i = 0; i < 3; ++i) {
            SceneObject* place = make("Place", cup);
            place->setLocalPosition({static_cast<float>(i), 0.5f, 0});
            filling->Points.push_back(place->ref());
        }
        spout = make("Spout");
        spout->setPosition({0, 3, 0});
    }
    // Asks once a frame for `frames` frames.
    void Ask(int frames, JuiceColor kind = JuiceColor::WaterMellon) {
        // One ask and one step make a frame, so Ask(10) is ten frames of a blender that keeps
        // asking.
        for (int i = 0; i < frames; ++i) {
            filling->ManualSpawn(kind, spout);
            step();
        }
    }
    static Material* MaterialOf(const ObjectRef& scoop) {
        return scoop->getComponentInChildren<MeshRenderer>()->sharedMaterial().get();
    }

    std::shared_ptr<Material> melon;
    SceneObject* cup = nullptr;
    IceCream* filling = nullptr;
    SceneObject* spout = nullptr;
};

TEST_F(Scoops, ScoopKGlidesToPlaceNMinusOneMinusKAndAFullCupTakesNoMore) {
    Ask(10);
    ASSERT_EQ(filling->Spawned.size(), 3u);
    EXPECT_TRUE(filling->IsFull());
    step(60);
    // The order runs backwards: scoop 0 ends at the place with x = 2, scoop 1 at x = 1 and scoop 2
    // at x = 0.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(filling->Spawned[k]->position(), filling->Points[2 - k]->position()) << k;
    const std::vector<ObjectRef> spawned = filling->Spawned;
    Ask(20);
    EXPECT_EQ(filling->Spawned, spawned) << "full, it takes none";
    EXPECT_EQ(MaterialOf(spawned[0]), melon.get());
}

TEST_F(Scoops, TheFirstScoopMakesRoomForAFullCupWhichIsKeptForTheNextFilling) {
    EXPECT_EQ(filling->Spawned.capacity(), 0u) << "a cup that never takes a scoop makes no room";
    Ask(1);
    ASSERT_EQ(filling->Spawned.size(), 1u);
    ASSERT_GE(filling->Spawned.capacity(), 3u);
    // A vector that outgrows its room moves its entries, so an unchanged address shows that no
    // later scoop made it grow.
    const ObjectRef* room = filling->Spawned.data();
    Ask(10);
    ASSERT_EQ(filling->Spawned.size(), 3u);
    EXPECT_EQ(filling->Spawned.data(), room);
    filling->Clear();
    Ask(10);
    ASSERT_EQ(filling->Spawned.size(), 3u);
    EXPECT_EQ(filling->Spawned.data(), room) << "an emptied cup fills in the same room";
}

TEST_F(Scoops, TheyComeOneAtATimeFromTheSpoutIntoTheCup) {
    Ask(1);
    ASSERT_EQ(filling->Spawned.size(), 1u);
    // The ask is followed by one step, so the scoop may already have moved a little; hence the
    // tolerance.
    EXPECT_NEAR(math::Distance(filling->Spawned[0]->position(), spout->position()), 0, 0.1f)
        << "it starts at the spout";
    Ask(2);
    EXPECT_EQ(filling->Spawned.size(), 1u) << "the next one a twentieth of a second later";
    Ask(2);
    ASSERT_EQ(filling->Spawned.size(), 2u);
    EXPECT_EQ(filling->Spawned[1]->parent(), cup);
}

TEST_F(Scoops, ACupWithSolidFillingTakesNone) {
    cup->getComponent<game::Cup>()->Fill();
    Ask(20);
    EXPECT_TRUE(filling->Spawned.empty());
}

TEST_F(Scoops, AKindWithoutMaterialKeepsTheLastOne) {
    Ask(1);
    Ask(10, JuiceColor::DevilFruit);
    // The first ask made one melon scoop, so with two or more the last was asked for as
    // DevilFruit.
    ASSERT_GE(filling->Spawned.size(), 2u);
    EXPECT_EQ(MaterialOf(filling->Spawned.back()), melon.get());
}

TEST_F(Scoops, OffASecondAfterTheLastAskUnlessTesting) {
    Ask(1);
    // Counting the ask's own step, 55 frames have passed and it is still on; ten more take it past
    // the second.
    step(54);
    EXPECT_TRUE(filling->enabled());
    step(10);
    EXPECT_FALSE(filling->enabled()) << "and the unfinished chain waits where it is";
    const Vec3 frozen = filling->Spawned.back()->position();
    step(30);
    EXPECT_EQ(filling->Spawned.back()->position(), frozen);

    filling->IsTesting = true;
    Ask(1);
    step(120);
    EXPECT_TRUE(filling->enabled());
    // With n scoops the last has index n - 1 and goes to place 2 - (n - 1) = 3 - n; two scoops
    // give place 1.
    EXPECT_EQ(filling->Spawned.back()->position(), filling->Points[3 - filling->Spawned.size()]->position())
        << "a test scene keeps moving them";
}

TEST_F(Scoops, AFreshOrAUsedCupLosesItsScoops) {
    Ask(10);
    // This reference is a copy, because the list it comes from is emptied below while the scoop
    // must still be looked at.
    const ObjectRef first = filling->Spawned[0];
    auto* item = cup->getComponent<game::TheItem>();
    item->SetStep(game::Step::Fill);
    EXPECT_EQ(filling->Spawned.size(), 3u) << "a filled cup keeps them";
    // The test changes just the item's step; the scoops go as a result of that, without a call to
    // Clear here.
    item->SetStep(game::Step::Used);
    EXPECT_TRUE(filling->Spawned.empty());
    EXPECT_FALSE(first->activeSelf()) << "back to the pool";
}

}  // namespace
