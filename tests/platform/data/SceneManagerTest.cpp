/*
 * Drives SceneManager through immediate and spread-out loads, one frame at a time. loadAsync
 * returns a handle; the scene is built a few objects a frame, its progress halts at 0.9, and the
 * switch comes at the end of a frame once activation is allowed. LoadingDriver plays a loading
 * screen on top of this, while other tests turn the handle themselves. Failed, cancelled and
 * cleared loads must leave the active scene as it was or the world empty.
 */
#include "DataTestTypes.h"
#include "platform/data/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::HasSubstr;
using testing_support::Recorder;

namespace {

// Loads build index 1 with activation held back until the load is ready and `waitSeconds` passed,
// as a loading screen does.
class LoadingDriver : public Component {
    ORBIT_COMPONENT(LoadingDriver, Component)
public:
    static void declare(TypeBuilder<LoadingDriver>& t) {
        t.field("waitSeconds", &LoadingDriver::waitSeconds);
    }
    void onStart() override { startRoutine(Load()); }
    // Starts the load after one frame, then looks at it once a frame. Progress is noted before
    // activation may be allowed in the same frame, so the last value noted is 0.9: the switch
    // takes this component and its routine away before 1.0 could be seen.
    Routine Load() {
        co_await WaitFrame();
        load = SceneManager::instance().loadAsync(1);
        load->setAllowActivation(false);
        for (;;) {
            progress.push_back(load->progress());
            if (load->isDone()) co_return;
            // Minus one stands for not ready yet, so only the first frame at 0.9 is kept.
            if (load->progress() >= 0.9f && readyAt < 0) readyAt = Time::timeExact();
            // Both conditions must hold in one frame. With the load ready at 0.1 s and waitSeconds
            // 1, activation is allowed in the first frame at or after 1 s.
            if (load->progress() >= 0.9f && Time::time() >= waitSeconds) load->setAllowActivation(true);
            co_await WaitFrame();
        }
    }
    float waitSeconds = 1;
    // Static because the component disappears with its scene at the switch, and the tests read
    // these values afterwards.
    static inline std::shared_ptr<SceneLoad> load;
    static inline std::vector<float> progress;
    static inline double readyAt = -1;
};
ORBIT_REGISTER(LoadingDriver)

class SceneLoading : public data_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Recorder::journal().clear();
        std::string objects;
        // Each entry opens with a comma because it follows Player in the list. Twenty of them plus
        // Player make 21 roots.
        for (int i = 0; i < 20; ++i)
            objects += ",{\"name\": \"Thing" + std::to_string(i) + "\"}";
        write("Scenes/Loading",
              R"({"objects": [{"name": "Screen", "components": [{"component": "LoadingDriver"}]}]})");
        write(
            "Scenes/Game",
            R"({"objects": [{"name": "Player", "components": [{"component": "Recorder", "tag": "player"}]})" +
                objects + "]}");
        // The order sets the build indices: Loading is 0, and Game is 1, the index LoadingDriver
        // asks for.
        SceneManager::instance().setBuildList({"Scenes/Loading", "Scenes/Game"});
        // At 5 objects a frame the 21 objects of Game need at least five frames, enough to see a
        // load under way.
        SceneManager::instance().setObjectsPerFrame(5);
        LoadingDriver::load.reset();
        LoadingDriver::progress.clear();
    }
    void TearDown() override {
        // The static handle would otherwise live on into the next test.
        LoadingDriver::load.reset();
        DataFixture::TearDown();
    }
    static bool journalHas(const std::string& entry) {
        auto& j = Recorder::journal();
        return std::find(j.begin(), j.end(), entry) != j.end();
    }
};

// Holds a finished load back for many frames, then releases it and checks the switch frame by
// frame.
TEST_F(SceneLoading, ProgressStopsAtNineTenthsUntilActivationIsAllowed) {
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow(0, problems)) << ProblemsText(problems);
    // Keep the loading scene's own driver out of this test.
    world().activeScene().roots()[0]->getComponent<LoadingDriver>()->setEnabled(false);
    step();

    auto load = SceneManager::instance().loadAsync("Game");
    load->setAllowActivation(false);
    std::vector<float> seen;
    // Forty frames are far more than the build needs, so the later samples show the load waiting.
    for (int frame = 0; frame < 40; ++frame) {
        step();
        seen.push_back(load->progress());
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(world().activeScene().name(), "Loading");
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), 0.9f) << "the build spreads over frames";
    // Exact equality is meant: a held load reports the constant 0.9, not a value that creeps
    // towards it.
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(journalHas("player:create")) << "nothing of a held scene runs";

    const double before = Clock::instance().time();
    load->setAllowActivation(true);
    EXPECT_FALSE(load->isDone()) << "activation happens at the end of a frame";
    step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world().activeScene().name(), "Game");
    EXPECT_EQ(world().activeScene().buildIndex(), 1);
    // Player and the twenty Things.
    EXPECT_EQ(world().activeScene().roots().size(), 21u);
    EXPECT_TRUE(journalHas("player:create"));
    EXPECT_GT(Clock::instance().time(), before) << "the clock keeps running";
    // Only the time since the scene began goes back to zero; the overall time was seen to grow
    // just above.
    EXPECT_NEAR(Clock::instance().sceneTime(), 0, 1e-9);
    // Create came with the switch, but start needs this further frame.
    step();
    EXPECT_TRUE(journalHas("player:start"));
}

// The load owns a fully built scene that was never shown. Clearing the world takes that scene away
// before the load is cancelled.
TEST_F(SceneLoading, AHeldLoadIsDroppedCleanlyAfterTheWorldWasCleared) {
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow("Game", problems));
    auto load = SceneManager::instance().loadAsync("Game");
    load->setAllowActivation(false);
    step(10);
    ASSERT_EQ(load->progress(), 0.9f);
    // As a run that ends on its loading screen does: the world goes first, then the loads.
    world().clear();
    // Has to cope with a load whose objects are already gone; the count of 0 covers both the
    // active scene and the held one.
    SceneManager::instance().cancelAll();
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(world().objectCount(), 0u);
    // A later frame must not bring the cancelled load back to life.
    step();
    EXPECT_FALSE(load->isDone());
}

// Runs the loading screen with a wait shorter than the build and one longer, so that each of the
// two conditions is once the last to be met.
TEST_F(SceneLoading, ALoadingScreenRoutineSwitchesWhenBothTheBarAndTheLoadAreReady) {
    for (float wait : {0.05f, 1.0f}) {
        SCOPED_TRACE(wait);
        world().clear();
        // The routine compares waitSeconds with the time since the clock was reset. Without this,
        // the second pass would begin with part of its wait already over.
        Clock::instance().reset();
        Recorder::journal().clear();
        LoadingDriver::progress.clear();
        LoadingDriver::readyAt = -1;
        Problems problems;
        ASSERT_TRUE(SceneManager::instance().loadNow("Loading", problems)) << ProblemsText(problems);
        // Early enough, as no frame has run since the load and the routine reads the value only
        // after its first WaitFrame.
        world().activeScene().roots()[0]->getComponent<LoadingDriver>()->waitSeconds = wait;
        int frames = 0;
        // The limit keeps a load that never switches from hanging the test; the assertion below
        // then reports it.
        while (world().activeScene().name() != "Game" && frames < 200) {
            step();
            ++frames;
        }
        ASSERT_EQ(world().activeScene().name(), "Game");
        // Also proves that in the first pass the load, and not the wait of 0.05 s, decides the
        // moment.
        ASSERT_GT(LoadingDriver::readyAt, 0.05) << "21 objects at 5 a frame take a few frames";
        // The later of the two conditions sets the switch. It may come at that time or up to one
        // frame of 1/60 s later; 1e-6 allows for rounding.
        const double due = std::max<double>(wait, LoadingDriver::readyAt);
        EXPECT_GE(Clock::instance().time() + 1e-6, due);
        EXPECT_LE(Clock::instance().time(), due + 1 / 60.0 + 1e-6);
        EXPECT_EQ(LoadingDriver::progress.back(), 0.9f) << "the routine ends with its scene";
    }
}

// Puts the same broken scene through both ways of loading: loadNow returns false with the
// problems, loadAsync marks its handle as failed and logs them.
TEST_F(SceneLoading, AScenesProblemsKeepTheRunningSceneAndNeverFinish) {
    write("Scenes/Broken", R"({"objects": [{"name": "A", "components": [{"component": "Nope"}]}]})");
    Problems problems;
    ASSERT_TRUE(SceneManager::instance().loadNow("Game", problems));
    EXPECT_FALSE(SceneManager::instance().loadNow("Scenes/Broken", problems));
    EXPECT_THAT(ProblemsText(problems), HasSubstr("Scenes/Broken.json:1: A: unknown component type Nope"));
    EXPECT_EQ(world().activeScene().name(), "Game");
    // Taken after the failed loadNow, as the measure for what the failed loadAsync may leave
    // behind.
    const size_t objects = world().objectCount();

    Log::Capture log;
    auto load = SceneManager::instance().loadAsync("Scenes/Broken");
    step(5);
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->isDone());
    EXPECT_LT(load->progress(), 0.9f);
    EXPECT_TRUE(log.contains("unknown component type Nope"));
    EXPECT_EQ(world().activeScene().name(), "Game");
    EXPECT_EQ(world().objectCount(), objects) << "the half-built scene is freed";
}

// A scene answers to its last path part, its whole path or its place in the list; anything else
// gives no path.
TEST_F(SceneLoading, ScenesAreFoundByNamePathAndIndex) {
    auto& scenes = SceneManager::instance();
    EXPECT_EQ(scenes.pathOf("Game"), "Scenes/Game");
    EXPECT_EQ(scenes.pathOf("Scenes/Game"), "Scenes/Game");
    EXPECT_EQ(scenes.pathOf(0), "Scenes/Loading");
    EXPECT_EQ(scenes.pathOf(2), std::nullopt);
    EXPECT_EQ(scenes.pathOf("Nowhere"), std::nullopt);
    Problems problems;
    EXPECT_FALSE(scenes.loadNow("Nowhere", problems));
    EXPECT_THAT(ProblemsText(problems), HasSubstr("no scene Nowhere (scenes: Loading, Game)"));
    // The problems of the earlier call may still be in the list, so the text is searched and not
    // compared as a whole.
    EXPECT_FALSE(scenes.loadNow(7, problems));
    EXPECT_THAT(ProblemsText(problems), HasSubstr("no scene at build index 7 (the list has 2)"));
    // Even an unknown scene yields a handle that can be asked, not null.
    EXPECT_TRUE(scenes.loadAsync("Nowhere")->failed());
}

TEST_F(SceneLoading, TheBuildListFileIsChecked) {
    auto& scenes = SceneManager::instance();
    const std::string file = Files::join(root, "Scenes.json");
    Problems problems;
    // Counts as success, but it replaces the list set in SetUp, as the count of 0 shows.
    EXPECT_TRUE(scenes.loadBuildList(Files::join(root, "Nothing.json"), problems)) << "no list: no scenes";
    EXPECT_EQ(scenes.sceneCount(), 0);
    // The first line is a comment, which the list file may contain.
    Files::writeText(file, "// first opens first\n{\"scenes\": [\"Scenes/Loading\", \"Scenes/Game\"]}");
    EXPECT_TRUE(scenes.loadBuildList(file, problems));
    EXPECT_EQ(scenes.buildList(), (std::vector<std::string>{"Scenes/Loading", "Scenes/Game"}));
    // Two bad entries of different kinds on two lines; both must be listed, each with its index
    // and line.
    Files::writeText(file, "{\"scenes\": [\"../etc/passwd\",\n 3]}");
    EXPECT_FALSE(scenes.loadBuildList(file, problems));
    EXPECT_THAT(ProblemsText(problems),
                HasSubstr("Scenes.json:1: scenes[0]: not a scene path: \"../etc/passwd\""));
    EXPECT_THAT(ProblemsText(problems), HasSubstr("Scenes.json:2: scenes[1]: not a scene path: 3"));
}

// After one frame the load is still building, unlike the held load that was complete before its
// world was cleared.
TEST_F(SceneLoading, ClearingTheWorldUnderALoadDropsIt) {
    auto load = SceneManager::instance().loadAsync("Game");
    step();
    world().clear();
    // The handle is asked only after further frames, which give the manager the chance to notice
    // that the scene is gone.
    step(3);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(world().activeScene().name(), "Empty");
}

}  // namespace
