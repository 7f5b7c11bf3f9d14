/*
 * Runs a built game scene frame by frame and checks how play moves from menu to running to over,
 * along with the HUD panels, world and fog that go with each state. Input set on the shared input
 * object reaches the player only during a later step, and only while play is running, so the order
 * of press, input and step matters in these tests. Checks read results from the manager, the
 * panels and the player after each action. The last test needs no scene and looks up materials in
 * a table filled by hand.
 */
#include "platform/render/RenderSettings.h"
#include "support/GameFixture.h"

#include <gmock/gmock.h>

using namespace platform;
using game::GameManager;

namespace {

class GameFlow : public testing_support::GameFixture {
protected:
    // The first frame runs here, after the base setup and the build, so each test begins with the
    // menu already open.
    void SetUp() override {
        GameFixture::SetUp();
        build();
        step();
    }
    // Panels come out in the container's own order, so callers compare the names without regard to
    // order.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (auto& [name, panel] : panels)
            if (panel->activeSelf()) out.push_back(name);
        return out;
    }
};

TEST_F(GameFlow, StartsInTheMenuWithTheGameplayWorldAndNoFog) {
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_FALSE(gm->GameStarted);
    EXPECT_FALSE(gm->GameFinished);
    EXPECT_THAT(shown(), ::testing::UnorderedElementsAre("MenuHud", "InGameHud", "GameplayHud"));
    EXPECT_TRUE(gameplayWorld->activeSelf());
    EXPECT_FALSE(RenderSettings::instance().fog);
    EXPECT_EQ(gm->ThePlayer.get(), player);
    EXPECT_EQ(Clock::instance().targetFrameRate(), 60);
}

// The axis is already at 1 when the press arrives, yet X stays 0 through that frame. The axis
// keeps its value, so the next step routes it and X becomes 1 with no new input.
TEST_F(GameFlow, AFirstPressStartsPlayAndNothingElseThatFrame) {
    input().analogAxisChanged(AnalogAxis::Horizontal, 1);
    press();
    EXPECT_TRUE(gm->GameStarted);
    EXPECT_EQ(player->X, 0) << "the press frame routes no input";
    EXPECT_THAT(shown(), ::testing::UnorderedElementsAre("InGameHud", "SubInGameHud", "GameplayHud"));
    step();
    EXPECT_EQ(player->X, 1);
}

TEST_F(GameFlow, InputRoutingFollowsItsTable) {
    press();
    struct Case {
        float h, v;
        Vec2 joystick;
        Vec2 expected;
    };
    const Case cases[] = {
        {1, 0, {0, 1}, {1, 0}},    // the axis wins over the joystick
        {1, -1, {0, 0}, {1, -1}},  // a diagonal passes unnormalised
        {-1, 1, {0, 0}, {-1, 1}},
        {0, 0, {0.3f, 0}, {1, 0}},  // any real deflection is a unit vector
        {0, 0, {0.3f, 0.4f}, {0.6f, 0.8f}},
        {0, 0, {0.00001f, 0}, {0, 0}},  // at most 1e-5 reads as none
        {0, 0, {0.00002f, 0}, {1, 0}},
        {0, 0, {0, 0}, {0, 0}},
    };
    // Each row sets both axes and the joystick, because a value left from the row before would
    // persist and could win. For joystick (0.3, 0.4) the length is 0.5, and dividing by it gives
    // (0.6, 0.8).
    for (const Case& c : cases) {
        input().analogAxisChanged(AnalogAxis::Horizontal, c.h);
        input().analogAxisChanged(AnalogAxis::Vertical, c.v);
        input().setScriptedJoystick(c.joystick);
        step();
        EXPECT_NEAR(player->X, c.expected.x, 1e-5) << c.h << "," << c.v << " joystick " << c.joystick.x;
        EXPECT_NEAR(player->V, c.expected.y, 1e-5) << c.h << "," << c.v << " joystick " << c.joystick.y;
    }
}

TEST_F(GameFlow, NoInputReachesThePlayerOncePlayIsOver) {
    press();
    input().setScriptedJoystick(Vec2(0, 1));
    step();
    gm->GameOver(false);
    EXPECT_THAT(shown(),
                ::testing::UnorderedElementsAre("GameOverHud", "FailHud", "GameplayHud", "SubInGameHud"));
    input().setScriptedJoystick(Vec2(1, 0));
    input().analogAxisChanged(AnalogAxis::Horizontal, -1);
    step(3);
    EXPECT_EQ(player->X, 0);
    EXPECT_EQ(player->V, 1) << "it keeps the last input it was given";
    gm->OpenMenu();
    EXPECT_FALSE(gm->GameStarted);
    EXPECT_FALSE(gm->GameFinished);
}

TEST_F(GameFlow, TheNewestGameManagerWins) {
    SceneObject* second = make("SecondManager");
    auto* newer = second->addComponent<GameManager>();
    EXPECT_EQ(GameManager::instance.get(), newer);
    // The instance changes as soon as the newer component is added, while the older manager goes
    // away in the step that follows. The Ref turns false once its target is destroyed, which a
    // plain pointer could not show.
    Ref<GameManager> older = gm;
    step();
    EXPECT_FALSE(older) << "the older one is destroyed";
    EXPECT_EQ(GameManager::instance.get(), newer);
}

TEST_F(GameFlow, WorldModesSwitchTheGameplayWorldAndFog) {
    ui->OpenPlanets();
    EXPECT_FALSE(gameplayWorld->activeSelf());
    EXPECT_TRUE(RenderSettings::instance().fog);
    EXPECT_TRUE(panels["PlanetsHud"]->activeSelf());
    EXPECT_FALSE(panels["GameplayHud"]->activeSelf());
    EXPECT_TRUE(mode->PlanetsWorld->activeSelf()) << "neither mode touches the planets world";
    ui->OpenGameplay();
    EXPECT_TRUE(gameplayWorld->activeSelf());
    EXPECT_FALSE(RenderSettings::instance().fog);
}

TEST_F(GameFlow, PanelsOpenedByTheirOwnCallersStayOpen) {
    ui->OpenBriefCase();
    ui->OpenHoverBoard();
    ui->OpenActiveHoverBoardHud();
    ui->OpenLocker();
    ui->OpenMenu();
    ui->PlayGame();
    ui->GameOver(true);
    for (const char* name :
         {"BriefCaseHud", "HoverboardHud", "ActiveHoverboardHud", "LockerHud", "SuccessHud"})
        EXPECT_TRUE(panels[name]->activeSelf()) << name;
    EXPECT_FALSE(panels["FailHud"]->activeSelf());
    EXPECT_NEAR(player->object().eulerAngles().y, 180, 1e-3)
        << "the locker turns the player to face the camera";
}

TEST(JuiceTable, LookupsTakeTheFirstMatchingRowOrNone) {
    // Each row holds the colour, then the juice, floor and wrap materials. The second WaterMellon
    // row has a wrap material, but the first row matches and its null is returned; the search does
    // not go on to fill a gap.
    GameManager gm;
    auto red = Material::create(Color(1, 0, 0));
    auto green = Material::create(Color(0, 1, 0));
    auto floorMat = Material::create(Color(0, 0, 1));
    gm.Juices.push_back({game::JuiceColor::WaterMellon, red, floorMat, nullptr});
    gm.Juices.push_back({game::JuiceColor::WaterMellon, green, green, green});
    gm.Juices.push_back({game::JuiceColor::Banana, green, nullptr, red});
    EXPECT_EQ(gm.GetJuiceColor(game::JuiceColor::WaterMellon), red);
    EXPECT_EQ(gm.GetFloorColor(game::JuiceColor::WaterMellon), floorMat);
    EXPECT_EQ(gm.GetWrapMat(game::JuiceColor::WaterMellon), nullptr)
        << "the first row decides, even when empty";
    EXPECT_EQ(gm.GetWrapMat(game::JuiceColor::Banana), red);
    // The three lookups share one signature, so their member pointers fit in one list. StrawBerry
    // has no row, and each lookup answers null.
    for (auto lookup : {&GameManager::GetJuiceColor, &GameManager::GetFloorColor, &GameManager::GetWrapMat})
        EXPECT_EQ((gm.*lookup)(game::JuiceColor::StrawBerry), nullptr);
}

}  // namespace
