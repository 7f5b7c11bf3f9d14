// One reset puts every engine service back as a fresh program finds it.

#include "support/EngineFixture.h"

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Haptics.h"
#include "platform/input/InputState.h"
#include "platform/math/Random.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/Services.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"
#include "platform/system/Platform.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

// Must match the names in ServicesAwayFromDefaults in spelling and order, because the test
// compares the two lists as a whole. A new service needs an entry here, a check there and a change
// in ChangeEveryService.
const std::vector<std::string> kServices = {
    "world",       "clock",     "frame loop", "input",    "random",  "prefs",     "render settings",
    "scenes",      "resources", "screen",     "platform", "date",    "mixer",     "log",
    "data folder", "analytics", "social",     "ads",      "haptics", "url opener"};

// Returns the names of the services that differ from a fresh start, in the order of the checks.
// Names instead of a single bool let a failing test say which service kept its state.
std::vector<std::string> ServicesAwayFromDefaults() {
    std::vector<std::string> changed;
    auto check = [&](const char* name, bool atDefault) {
        if (!atDefault) changed.push_back(name);
    };
    check("world", World::instance().objectCount() == 0);
    const Clock& clock = Clock::instance();
    check("clock", clock.time() == 0 && clock.frameCount() == 0 && clock.mode() == ClockMode::Fixed &&
                       clock.targetFrameRate() == 60);
    FrameLoop& loop = FrameLoop::instance();
    check("frame loop", !loop.quitRequested() && loop.mainThread().pending() == 0);
    const InputState& input = InputState::instance();
    check("input", !input.key(Key::C) && !input.scriptedJoystick());
    // The seed alone wouldn't reveal a generator that has already been drawn from, so the next
    // number is compared with the first one of a new Random. The comparison itself draws from the
    // shared generator: a second call of this function needs a reset in between, or "random" shows
    // up as changed.
    Random fresh;
    check("random", Random::instance().seedValue() == Random::kDefaultSeed &&
                        Random::instance().range(0, 1 << 30) == fresh.range(0, 1 << 30));
    check("prefs", PrefStore::instance().getInt("Changed") == 0 && !PrefStore::instance().isOpen());
    // Compared with a default-constructed object, so the check follows if the default ever
    // changes.
    check("render settings", RenderSettings::instance().fog == RenderSettings{}.fog);
    const SceneManager& scenes = SceneManager::instance();
    check("scenes",
          scenes.buildList().empty() && scenes.objectsPerFrame() == SceneManager::kDefaultObjectsPerFrame);
    check("resources", Resources::instance().root() == App::defaultAssetsDir());
    const ScreenRect safe = Screen::safeArea();
    check("screen", Screen::width() == Screen::kDefaultWidth && Screen::height() == Screen::kDefaultHeight &&
                        safe.width == float(Screen::kDefaultWidth) &&
                        safe.height == float(Screen::kDefaultHeight));
    check("platform", !Platform::isIPhone() && !Platform::isHandheld() && !Platform::isEditor());
    // 2001 is the year ChangeEveryService pins. Another year means the pin is gone, without the
    // test having to know today's date.
    check("date", DateTime::now().year() != 2001);
    check("mixer", Audio::mixer().playingCount() == 0 && Audio::mixer().masterVolume() == 1);
    check("log", Log::recent().empty());
    check("data folder", Files::dataDir() == App::defaultDataDir());
    // The cast gives null when something other than the fake is installed. That counts as changed
    // too, and the null test has to come first because the later terms use the pointer. The other
    // fakes below are checked in the same way.
    auto* analytics = dynamic_cast<FakeAnalytics*>(&Services::analytics());
    check("analytics", analytics && analytics->events.empty() && analytics->initializeCount == 0);
    auto* social = dynamic_cast<FakeSocial*>(&Services::social());
    check("social", social && social->initializeCount == 0);
    auto* ads = dynamic_cast<FakeAdNetwork*>(&Services::ads());
    check("ads", ads && ads->loads.empty());
    auto* haptics = dynamic_cast<FakeHaptics*>(&Haptics::device());
    check("haptics", haptics && haptics->pops == 0);
    auto* opener = dynamic_cast<FakeUrlOpener*>(&Platform::urlOpener());
    check("url opener", opener && opener->opened.empty());
    return changed;
}

// Moves each service in kServices off its default in at least one value that
// ServicesAwayFromDefaults looks at. A change it doesn't look at would leave the name out of the
// list and fail the middle step of the test.
void ChangeEveryService() {
    World::instance().createObject("Left behind");
    // The frame runs first, while the clock is still in its fixed mode, to move time and frame
    // count off zero. Run after the post below, it could empty the queue that has to stay pending.
    FrameLoop::instance().runFrame(1.0 / 60.0);
    Clock::instance().setMode(ClockMode::RealTime);
    Clock::instance().setTargetFrameRate(30);
    FrameLoop::instance().requestQuit();
    FrameLoop::instance().mainThread().post([] {});
    InputState::instance().keyChanged(Key::C, true);
    // No further frame runs in this function, so the key change is latched by hand.
    InputState::instance().latchFrame();
    InputState::instance().setScriptedJoystick(Vec2{1, 0});
    Random::instance().seed(99);
    PrefStore::instance().setInt("Changed", 1);
    RenderSettings::instance().fog = !RenderSettings{}.fog;
    SceneManager::instance().setBuildList({"Scenes/Elsewhere"});
    SceneManager::instance().setObjectsPerFrame(3);
    Resources::instance().setRoot("/nowhere");
    Screen::set(300, 200);
    Screen::setSafeArea({0, 20, 300, 160});
    Platform::setSettings({true, true, true, false});
    DateTime::pinNow(DateTime::make(2001, 2, 3));
    Audio::mixer().setMasterVolume(0.25f);
    // Looping, so the voice can't end by itself before the check counts it.
    Audio::mixer().play(AudioClip::named("Blender"), 1, true);
    Log::info("a line from before");
    Files::setDataDir("/nowhere/data");
    Services::analytics().progression(ProgressionStatus::Complete, "Before");
    Services::social().initialize({}, {});
    Services::ads().load(AdFormat::Rewarded, "unit", {}, {});
    Haptics::pop();
    // The fake opener notes the address in its opened list, which is what the check reads.
    Platform::openUrl("https://example.com");
}

class EngineTest : public testing_support::EngineFixture {};

// Three readings: defaults at the start, the full list after the changes, defaults again after a
// reset. The middle one keeps the last honest, since a check that never notices a change would
// otherwise pass unseen.
TEST_F(EngineTest, AFreshStartAfterEveryServiceChangedSeesDefaultsEverywhere) {
    EXPECT_THAT(ServicesAwayFromDefaults(), ::testing::IsEmpty()) << "a fresh test starts at the defaults";
    ChangeEveryService();
    EXPECT_EQ(ServicesAwayFromDefaults(), kServices) << "every service was changed";
    // What the next test's fixture does.
    TearDown();
    // The framework's own TearDown still follows the test, so this SetUp also restores the pairing
    // of the two.
    SetUp();
    EXPECT_THAT(ServicesAwayFromDefaults(), ::testing::IsEmpty());
}

// The step after the reset gives the frame loop its chance to run the work. Old work surviving a
// reset could touch objects, or locals like ran, that no longer exist.
TEST_F(EngineTest, WorkPostedForTheMainThreadBeforeAResetNeverRuns) {
    bool ran = false;
    FrameLoop::instance().mainThread().post([&] { ran = true; });
    Engine::reset();
    step();
    EXPECT_FALSE(ran);
}

}  // namespace
