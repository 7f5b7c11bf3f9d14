// A planet of the planet screen: its idle spin, turning a selected cafe to face the viewer on top,
// and a selection that comes before its holders exist.

#include "progression/PlanetsFixture.h"

using namespace platform;

namespace {

class PlanetTurning : public testing_support::PlanetsFixture {
protected:
    // The unit vector from the planet's centre to the point above the cafe. Its y is 1 when the
    // cafe is on top and 0 when it is on the side, wherever the planet itself stands.
    Vec3 upOf(const game::Cafe& cafe) const {
        return math::Normalized(cafe.ForwardPos->position() - planet0->object().position());
    }
};

TEST_F(PlanetTurning, SpinsAboutItsOwnAxisWhileNothingIsSelected) {
    create();
    planet0->RotSpeed = 10;
    const Quat before = planet0->object().rotation();
    step(60);
    // Sixty frames are one second, so a speed of 10 gives about 10 degrees.
    EXPECT_NEAR(math::Angle(before, planet0->object().rotation()), 10, 0.5);
    EXPECT_EQ(planet0->MainHolder->name(), "Main");
    EXPECT_EQ(planet0->MainHolder->parent(), globes);
    EXPECT_EQ(planet0->LookHelper->parent(), planet0->MainHolder.get());
}

TEST_F(PlanetTurning, ASelectedCafeIsTurnedToTheTopAndStaysThere) {
    create();
    open();
    game::Cafe& side = *cafes[1];  // on the planet's side
    EXPECT_LT(upOf(side).y, 0.2f);
    planet0->SetActiveCafe(&side);
    step(180);
    EXPECT_GT(upOf(side).y, 0.99f);
    EXPECT_NEAR(math::Distance(planet0->object().position(), globes->position()), 0, 1e-3)
        << "turned in place";
    // Compared as directions: a dot product above 0.9999 allows less than one degree of movement
    // in a second.
    const Vec3 settled = upOf(side);
    step(60);
    EXPECT_GT(glm::dot(settled, upOf(side)), 0.9999f) << "no spin while selected";

    screen->RemoveActiveCafe();
    step(60);
    EXPECT_GT(upOf(side).y, 0.95f) << "spinning about its own axis again";
}

TEST_F(PlanetTurning, ASelectionBeforeTheHoldersExistIsTriedAgainAfterATenthOfASecond) {
    // The planet is built by hand because create() ends with a frame, in which the planet would
    // start and make its holders. The selection below has to arrive before that.
    build();
    gm->analytics_Man = gm->object().addComponent<game::Analytics_Man>();
    globes = mode->PlanetsWorld.get();
    on = std::make_shared<Material>();
    off = on;
    planet0 = makePlanet("Planet_0", {0, 0, 0}, true, 5);
    game::Cafe* cafe = makeCafe(planet0, "MelonDock", {3, 0, 0}, true);
    planet0->SetActiveCafe(cafe);
    EXPECT_FALSE(planet0->MainHolder);
    // Eight frames are about 0.13 seconds, just enough for the retry to have run.
    step(8);
    EXPECT_EQ(planet0->ActiveCafe.get(), cafe);
    EXPECT_EQ(planet0->object().parent(), planet0->LookHelper.get());
}

}  // namespace
