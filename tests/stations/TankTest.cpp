// Tanks: juice added in hundredths with a layer per run of one kind, drained from the top, the
// indicator and the full marker of a carrying player, the saved amount coming back at start, and
// pours from one tank into another.

#include "stations/StationFixture.h"

#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "stations/Fluid.h"
#include "stations/FluidFlow.h"

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;
using game::Tank;

namespace {

// Builds tanks by hand and reads their layers back as numbers. A tank lists its layers in Fluids,
// bottom one first; a layer's local y is where it starts and its y scale is how tall it is, both
// as fractions of Capacity. Tests change a tank through AddTankAmount, with a positive or negative
// amount, or through a pour, and compare layers, indicator, marker and saved value with Amount.
// Fields read at start, such as ColorType and CanSave, have to be set before the first step().
class Tanks : public testing_support::StationFixture {
protected:
    // The two material rows have to be in the game manager's table before a layer of that kind
    // starts, because it takes its material from there. The tanks make their layers from the one
    // template built here.
    void SetUp() override {
        StationFixture::SetUp();
        AddJuice(JuiceColor::WaterMellon);
        AddJuice(JuiceColor::StrawBerry);
        layer = Template("Layer");
        layer->addComponent<game::Fluid>()->rend = Template("Juice", layer)->addComponent<MeshRenderer>();
    }

    // With the default capacity of 1, Amount and the filled fraction are the same number. The
    // parent matters: under a player the tank drives the full marker, under a level it takes on
    // that level's juice.
    Tank* MakeTank(SceneObject* parent = nullptr, float capacity = 1) {
        SceneObject* body = make("Tank", parent);
        auto* tank = body->addComponent<Tank>();
        tank->Capacity = capacity;
        tank->FluidPref = layer;
        tank->SpawnPoint = make("Layers", body);
        tank->amountTank = make("Indicator", body);
        tank->Rend = make("Glass", body)->addComponent<MeshRenderer>();
        return tank;
    }

    static JuiceColor KindOf(const ObjectRef& layer) {
        return layer->getComponent<game::Fluid>()->Juicecolor;
    }
    static float Bottom(const ObjectRef& layer) { return layer->localPosition().y; }
    static float Height(const ObjectRef& layer) { return layer->localScale().y; }
    // Drains one hundredth at a time and looks up the top kind anew for each, since the top layer
    // may vanish midway. The empty check keeps back() from being called on an empty list.
    static void Drain(Tank* tank, int hundredths) {
        for (int i = 0; i < hundredths && !tank->Fluids.empty(); ++i)
            tank->AddTankAmount(-0.01f, KindOf(tank->Fluids.back()));
    }

    SceneObject* layer = nullptr;
};

TEST_F(Tanks, JuiceGoesInByHundredthsAndWhatDoesNotFitIsLost) {
    struct Case {
        float add;
        float amount;
    };
    // The remainder is tested after each subtraction of 0.01 in single precision.
    for (const Case& c : {Case{0.03f, 0.03f}, Case{0.1f, 0.11f}, Case{0.5f, 0.51f}, Case{3.0f, 1.0f}}) {
        Tank* tank = MakeTank();
        tank->AddTankAmount(c.add, JuiceColor::WaterMellon);
        // 0.03 takes three steps, but 0.1 takes eleven: after ten subtractions a rounding
        // remainder still lets one more hundredth in. 3.0 stops at the capacity of 1, and the
        // other 2 are lost.
        EXPECT_NEAR(tank->Amount, c.amount, 1e-4f) << c.add;
        ASSERT_EQ(tank->Fluids.size(), 1u) << c.add;
        EXPECT_NEAR(Bottom(tank->Fluids[0]) + Height(tank->Fluids[0]), c.amount, 1e-4f)
            << "one layer reaching the fill line";
        EXPECT_NEAR(tank->amountTank->localScale().y, c.amount, 1e-4f) << "the indicator shows the fraction";
    }
}

TEST_F(Tanks, ANewKindStartsItsLayerAtTheFillLineAndAFullTankChangesNothing) {
    Tank* tank = MakeTank(nullptr, 2);
    tank->AddTankAmount(0.5f, JuiceColor::WaterMellon);
    const float line = tank->Amount / tank->Capacity;
    tank->AddTankAmount(0.2f, JuiceColor::StrawBerry);
    ASSERT_EQ(tank->Fluids.size(), 2u);
    EXPECT_EQ(KindOf(tank->Fluids[1]), JuiceColor::StrawBerry);
    // One step is 0.01 / 2 = 0.005 of this tank. It raises the line before the new layer is
    // placed, so with the line at 0.51 / 2 = 0.255 the layer starts at 0.26.
    EXPECT_NEAR(Bottom(tank->Fluids[1]), line + 0.005f, 1e-4f) << "begins where its first step left the line";
    EXPECT_NEAR(Bottom(tank->Fluids[1]) + Height(tank->Fluids[1]), tank->Amount / 2, 1e-4f);
    EXPECT_NEAR(Height(tank->Fluids[0]), line - Bottom(tank->Fluids[0]), 1e-4f)
        << "the first stays as it was";

    tank->AddTankAmount(5, JuiceColor::StrawBerry);
    ASSERT_TRUE(tank->IsFull());
    // Taken once the tank is full, so the next add can be shown to leave amount, layer count and
    // layer height exactly as they are.
    const float top = Height(tank->Fluids.back());
    tank->AddTankAmount(0.5f, JuiceColor::StrawBerry);
    EXPECT_EQ(tank->Amount, 2.0f);
    EXPECT_EQ(tank->Fluids.size(), 2u);
    EXPECT_EQ(Height(tank->Fluids.back()), top);
}

TEST_F(Tanks, DrainingShrinksTheTopLayerThenTheNextShowsAndEmptyKeepsTheLayers) {
    Tank* tank = MakeTank();
    tank->AddTankAmount(0.3f, JuiceColor::WaterMellon);
    tank->AddTankAmount(0.2f, JuiceColor::StrawBerry);
    ASSERT_EQ(tank->Fluids.size(), 2u);
    SceneObject* first = tank->Fluids[0].get();
    const float firstHeight = Height(tank->Fluids[0]);
    // The top layer holds about 0.2, so ten hundredths leave about half of it. The twelve further
    // down make 22 in all, which goes past its bottom and into the layer below.
    Drain(tank, 10);
    ASSERT_EQ(tank->Fluids.size(), 2u);
    EXPECT_NEAR(Height(tank->Fluids[1]), tank->Amount - Bottom(tank->Fluids[1]), 1e-4f) << "the top shrinks";
    EXPECT_EQ(Height(tank->Fluids[0]), firstHeight) << "the one below is untouched";
    Drain(tank, 12);
    ASSERT_EQ(tank->Fluids.size(), 1u) << "drained below its bottom, the top layer goes";
    EXPECT_EQ(tank->Fluids[0].get(), first);
    EXPECT_LT(Height(tank->Fluids[0]), firstHeight) << "and the next one drains";

    // One large removal stops at 0 and does not go negative. Unlike draining step by step, it
    // leaves the last layer in the list, so an empty tank may still have entries in Fluids.
    tank->AddTankAmount(-5, JuiceColor::WaterMellon);
    EXPECT_EQ(tank->Amount, 0.0f);
    EXPECT_EQ(tank->Fluids.size(), 1u) << "emptied at once, the layers are left as they are";
    EXPECT_FALSE(tank->amountTank->activeSelf()) << "the indicator hides";
    tank->AddTankAmount(0.05f, JuiceColor::WaterMellon);
    EXPECT_TRUE(tank->amountTank->activeSelf());
}

TEST_F(Tanks, ACarryingPlayersFullMarkerShowsExactlyWhileTheTankIsFull) {
    SceneObject* character = make("Player");
    auto* player = character->addComponent<game::Player>();
    player->FullObj = make("FullObj", character);
    // Switched on beforehand, so that finding it off after the first frame proves the tank's start
    // hid it.
    player->FullObj->setActive(true);
    Tank* tank = MakeTank(character);
    step();
    EXPECT_FALSE(player->FullObj->activeSelf()) << "hidden when the tank starts";
    tank->AddTankAmount(0.99f, JuiceColor::WaterMellon);
    EXPECT_FALSE(player->FullObj->activeSelf());
    // Only 0.01 is missing, so 0.03 is sure to reach the capacity whatever the rounding, and the
    // surplus is dropped. A single hundredth less then hides the marker again.
    tank->AddTankAmount(0.03f, JuiceColor::WaterMellon);
    EXPECT_TRUE(player->FullObj->activeSelf());
    tank->AddTankAmount(-0.01f, JuiceColor::WaterMellon);
    EXPECT_FALSE(player->FullObj->activeSelf());
}

TEST_F(Tanks, ASavingTankComesBackInTheFirstFrameAsTheLevelsJuiceAndStopsWhenFull) {
    struct Case {
        float stored;
        float restored;
    };
    for (const Case& c : {Case{0.5f, 0.55f}, Case{5.0f, 1.0f}, Case{0, 0}}) {
        // The rounds share one key, so the value saved by the round before has to be cleared
        // first.
        PrefStore::instance().reset();
        SceneObject* cafe = make("Cafe");
        auto* level = cafe->addComponent<game::Level>();
        level->WhichLevel = 3;
        level->TheJuiceType = JuiceColor::StrawBerry;
        make("Counter", cafe);
        // The key begins with the level's WhichLevel, 3. The value has to be stored before step(),
        // as the tank reads it in its first frame.
        Prefs::setFloat("3_TankFill_1", c.stored);
        Tank* tank = MakeTank(cafe);
        tank->CanSave = true;
        step();
        EXPECT_EQ(tank->prefname, "3_TankFill_1");
        // The restore can overshoot what was stored: 0.5 comes back as 0.55, while 5.0 is held at
        // the capacity of 1 and 0 stays 0.
        EXPECT_NEAR(tank->Amount, c.restored, 1e-4f) << c.stored;
        if (c.stored > 0) {
            ASSERT_EQ(tank->Fluids.size(), 1u) << c.stored;
            EXPECT_EQ(KindOf(tank->Fluids[0]), JuiceColor::StrawBerry);
        }
        // The restored amount replaces the stored one at once, so 0.55 and not 0.5 is what the
        // next start would find.
        EXPECT_NEAR(Prefs::getFloat("3_TankFill_1"), c.restored, 1e-4f) << "saved as it comes back";
        tank->AddTankAmount(-0.2f, JuiceColor::StrawBerry);
        EXPECT_NEAR(Prefs::getFloat("3_TankFill_1"), tank->Amount, 1e-6f) << "and on every change";
        // Takes level and tank away together, so that the next round's tank starts under its own
        // new level.
        world().destroy(cafe);
        step();
    }
}

TEST_F(Tanks, ATankThatDoesNotSaveWritesNothing) {
    Tank* tank = MakeTank();
    step();
    tank->AddTankAmount(0.2f, JuiceColor::WaterMellon);
    // A missing key reads as 0, and so would an empty one. With the name known to be set, the 0
    // below means that nothing was written under it.
    ASSERT_FALSE(tank->prefname.empty());
    EXPECT_EQ(Prefs::getFloat(tank->prefname), 0.0f);
}

TEST_F(Tanks, AKindOfTankWearsItsFloorColourAndAnyKindTankKeepsItsOwn) {
    Tank* fixed = MakeTank();
    fixed->ColorType = JuiceColor::StrawBerry;
    Tank* any = MakeTank();
    const auto own = std::make_shared<Material>();
    // Has to be in place before the first frame, when a tank with a ColorType takes its floor
    // material. This one has no kind set and must come through with the same material.
    any->Rend->setSharedMaterial(own);
    step();
    EXPECT_EQ(fixed->Rend->sharedMaterial(), gm->GetFloorColor(JuiceColor::StrawBerry));
    EXPECT_EQ(any->Rend->sharedMaterial(), own);
}

TEST_F(Tanks, ALayerTakesTheMaterialOfItsKindWhenItStarts) {
    Tank* tank = MakeTank();
    tank->AddTankAmount(0.1f, JuiceColor::StrawBerry);
    // The layer takes its material when it starts, not when the tank adds it, so a frame has to
    // run before the material is read.
    step();
    const auto* rend = tank->Fluids[0]->getComponent<game::Fluid>()->rend.get();
    EXPECT_EQ(rend->sharedMaterial(), gm->GetJuiceColor(JuiceColor::StrawBerry));
}

TEST_F(Tanks, APourMovesAHundredthOfTheTopKindUnlessTheTargetCannotTakeIt) {
    Tank* back = MakeTank();
    back->AddTankAmount(0.3f, JuiceColor::WaterMellon);
    Tank* level = MakeTank();
    level->ColorType = JuiceColor::WaterMellon;
    // A kind that no tank here holds, so the check after the pour shows that FillNewTank wrote its
    // answer into it.
    JuiceColor poured = JuiceColor::Banana;
    back->FillNewTank(level, poured);
    EXPECT_EQ(poured, JuiceColor::WaterMellon);
    // 0.3 went in as 0.31 because of the extra rounding step; less the hundredth poured, that
    // leaves 0.30. The refused pours further down must keep it there.
    EXPECT_NEAR(back->Amount, 0.30f, 1e-5f);
    EXPECT_NEAR(level->Amount, 0.01f, 1e-5f);

    Tank* strawberries = MakeTank();
    strawberries->ColorType = JuiceColor::StrawBerry;
    back->FillNewTank(strawberries, poured);
    EXPECT_EQ(poured, JuiceColor::None) << "a tank of another kind takes none";
    EXPECT_EQ(strawberries->Amount, 0.0f);

    // Tops the tank up from 0.01 to its capacity. The kind still matches, so fullness is the one
    // reason left for the refusal.
    level->AddTankAmount(1, JuiceColor::WaterMellon);
    back->FillNewTank(level, poured);
    EXPECT_EQ(poured, JuiceColor::None) << "a full tank takes none";
    EXPECT_NEAR(back->Amount, 0.30f, 1e-5f);

    Tank* empty = MakeTank();
    empty->FillNewTank(strawberries, poured);
    EXPECT_EQ(poured, JuiceColor::None);
}

TEST_F(Tanks, FillingATankPoursFromTheGivenPointUnlessItIsFull) {
    Tank* tank = MakeTank();
    auto* flow = make("Stream", &tank->object())->addComponent<game::FluidFlow>();
    flow->Attractor = make("End", &flow->object());
    tank->fluidflow = flow;
    tank->FillTank(0.2f, {1, 2, 3}, JuiceColor::WaterMellon);
    // The tolerance of 0.011 leaves room for the one extra hundredth that rounding can add.
    EXPECT_NEAR(tank->Amount, 0.2f, 0.011f);
    EXPECT_EQ(flow->Attractor->position(), Vec3(1, 2, 3));
    tank->AddTankAmount(1, JuiceColor::WaterMellon);
    // Moves the end of the stream away from the pour point, so that a pour into the full tank
    // would be seen to bring it back to (1, 2, 3).
    flow->Attractor->setPosition({0, 0, 0});
    tank->FillTank(0.2f, {1, 2, 3}, JuiceColor::WaterMellon);
    EXPECT_EQ(flow->Attractor->position(), Vec3(0, 0, 0)) << "a full tank pours nothing";
}

}  // namespace
