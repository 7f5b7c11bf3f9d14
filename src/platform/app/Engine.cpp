/*
 * Puts the process-wide services back to their starting values by calling each in turn. No state
 * is held here, so the order of the calls is all there is to keep: what could still act on a
 * service is dropped before that service is emptied, and values are set again only after the reset
 * that might overwrite them.
 */
#include "platform/app/Engine.h"

#include "platform/app/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/sdk/Services.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"
#include "platform/system/Platform.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void Engine::reset() {
    // Scene loads first: a pending one would build into the world cleared next.
    SceneManager& scenes = SceneManager::instance();
    scenes.cancelAll();
    scenes.setObjectsPerFrame(SceneManager::kDefaultObjectsPerFrame);
    scenes.setBuildList({});
    World::instance().clear();

    Clock& clock = Clock::instance();
    clock.reset();
    clock.setMode(ClockMode::Fixed);
    clock.setTargetFrameRate(60);
    FrameLoop& loop = FrameLoop::instance();
    loop.reset();
    loop.mainThread().clear();

    InputState::instance().clear();
    EventSystem& events = EventSystem::instance();
    events.reset();
    // Comes after events.reset(), so pickWorld is the picker in force whatever the reset left.
    events.setWorldPicker(&EventSystem::pickWorld);
    Random::instance().seed(Random::kDefaultSeed);

    PrefStore& prefs = PrefStore::instance();
    prefs.close();
    prefs.reset();
    RenderSettings::reset();
    Resources& resources = Resources::instance();
    resources.forget();
    resources.setRoot("");

    // Leaving out the third argument also puts the pixel density back to 1.
    Screen::set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    // An empty rectangle has zero width, so Screen::safeArea() answers with the whole 720x1280
    // screen.
    Screen::setSafeArea({});
    Platform::setSettings({});
    DateTime::pinNow(std::nullopt);
    Audio::mixer().stopAll();
    Audio::mixer().setMasterVolume(1);
    Log::clearRecent();
    Files::setDataDir("");
    Services::install(ServiceMode::Fake);
}

}  // namespace platform
