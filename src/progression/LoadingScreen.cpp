/*
 * Loads the game scene behind a bar that shows elapsed time, not load progress. Two paths run side
 * by side: tick advances TheT and draws the bar, while the LoadScene routine loads with activation
 * held back. They meet in the loaded flag, which tick sets when LoadingTime has passed; the scene
 * is let in once that flag is set and the load is ready.
 */
#include "progression/LoadingScreen.h"

#include "platform/data/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <string>

namespace game {

ORBIT_REGISTER(LoadingScreen)

void LoadingScreen::declare(platform::TypeBuilder<LoadingScreen>& t) {
    t.field("LoadingTime", &LoadingScreen::LoadingTime);
    t.field("TheT", &LoadingScreen::TheT);
    t.field("LoadingSlider", &LoadingScreen::LoadingSlider);
    t.field("loaded", &LoadingScreen::loaded);
    t.field("LoadingText", &LoadingScreen::LoadingText);
}

namespace {
// A held-back load reports this once it is ready to be let in.
constexpr float kReady = 0.9f;
constexpr int kGameScene = 1;
}  // namespace

float LoadingScreen::Fill() const {
    // A bar with no time to run is full at once.
    if (LoadingTime <= 0) return 1;
    // TheT keeps growing while a slow load is awaited, hence the clamp: 3 of 4 seconds gives 0.75,
    // 5 of 4 gives 1.
    return std::clamp(TheT / LoadingTime, 0.0f, 1.0f);
}

void LoadingScreen::onStart() {
    startRoutine(LoadScene());
}

void LoadingScreen::tick() {
    TheT += platform::Time::deltaTime();
    if (platform::UiImage* bar = LoadingSlider.get()) bar->setFillAmount(Fill());
    if (TheT >= LoadingTime) loaded = true;
    // The text follows the bar's own fill when there is one, so the two agree; 0.756 reads 76%.
    const float shown = LoadingSlider ? LoadingSlider->fillAmount() : Fill();
    if (platform::Text* text = LoadingText.get())
        text->setText(std::to_string(platform::math::RoundToInt(shown * 100)) + "%");
}

platform::Routine LoadingScreen::LoadScene() {
    co_await platform::WaitFrame();
    load_ = platform::SceneManager::instance().loadAsync(kGameScene);
    // Held back before the first wait that follows, so a quick load cannot switch scenes before
    // the bar is full.
    load_->setAllowActivation(false);
    platform::Log::infoFormat("Pro :{0}", load_->progress());
    while (!load_->isDone()) {
        if (load_->progress() >= kReady && loaded) load_->setAllowActivation(true);
        co_await platform::WaitFrame();
    }
}

}  // namespace game
