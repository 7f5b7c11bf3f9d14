/*
 * Checks the panel that announces a newly opened area, from the lock that triggers it to the
 * button that closes it. In the first test a lock in a copied cafe opens when "ActiveTask" reaches
 * its level, and the panel appears with the lock's icon after a delay. The second test drives the
 * panel of the full game scene directly through ShowNewArea and its button.
 */
#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "progression/LevelLock.h"
#include "progression/NewAreaShow.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using game::NewAreaShow;

namespace {

class NewArea : public testing_support::GameFixture {
protected:
    // The panel is switched off only after it is wired, so it starts hidden as in the game scene.
    // The lock has no reference to it and depends on the link stored in the game manager.
    void SetUp() override {
        GameFixture::SetUp();
        build();
        SceneObject* panel = make("NewAreaShow");
        show = panel->addComponent<NewAreaShow>();
        show->IconImg = make("Icon", panel)->addComponent<UiImage>();
        panel->setActive(false);
        gm->newareashow = show;
    }
    NewAreaShow* show = nullptr;
};

TEST_F(NewArea, MelonDocksDriveThroughLockShowsItsIconOnThePanelWhenItOpensDuringPlay) {
    // Task 0 lies below the lock's level, which keeps the area closed while the cafe starts.
    // Otherwise it would already be open and there would be no opening to show.
    Prefs::setInt("ActiveTask", 0);
    SceneObject* cafe = world().copy(*Resources::instance().loadTemplate("Levels/MelonDock"), gameplayWorld);
    step();
    auto* lock = cafe->find("DriveThroughSpot")->getComponent<game::LevelLock>();
    ASSERT_TRUE(lock->LevelLocked);
    EXPECT_FALSE(show->object().activeSelf());

    Prefs::setInt("ActiveTask", lock->TheLevel);
    lock->Refresh();
    // The panel is still hidden one second after the refresh and has to be visible by frame 130, a
    // little over two seconds.
    step(60);
    EXPECT_FALSE(show->object().activeSelf()) << "the panel waits for the end of the lock's show";
    step(70);
    EXPECT_TRUE(show->object().activeSelf());
    ASSERT_TRUE(show->IconImg->sprite());
    EXPECT_EQ(show->IconImg->sprite()->name(), "Car");
}

TEST(NewAreaPanel, TheGameScenesPanelClosesWithItsButton) {
    Engine::reset();
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow("Scenes/Game", problems)) << ProblemsText(problems);
    FrameLoop::instance().runFrame(1.0 / 60.0);
    NewAreaShow* show = game::GameManager::instance->newareashow.get();
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->object().activeSelf()) << "hidden until an area opens";
    show->ShowNewArea(Sprite::load("Strawberry"));
    FrameLoop::instance().runFrame(1.0 / 60.0);
    EXPECT_EQ(show->IconImg->sprite()->name(), "Strawberry");
    auto* ok = World::instance().findObject("UI/GameplayHud/NewAreaShow/Card/OkBtn")->getComponent<Button>();
    ok->click();
    EXPECT_FALSE(show->object().activeSelf());
    Engine::reset();
}

}  // namespace
