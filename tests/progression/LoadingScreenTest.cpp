#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/LoadingScreen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using game::LoadingScreen;

namespace {

// A loading screen in the running scene whose game scene (build index 1) is built one object a
// frame, so that the number of its objects says when its load is ready.
class Loading : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        prepare();
    }
    void prepare() {
        root_ = std::filesystem::temp_directory_path() /
                ("orbit-loading-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Scenes");
        Resources::instance().setRoot(root_.string());
        SceneManager::instance().setBuildList({"Scenes/Loading", "Scenes/Next"});
        SceneManager::instance().setObjectsPerFrame(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(root_);
    }

    // The game scene with `objects` objects: ready about that many frames after its load starts.
    void writeGameScene(int objects) {
        std::string list;
        for (int i = 0; i < objects; ++i)
            list += std::string(i ? "," : "") + "{\"name\": \"Thing" + std::to_string(i) + "\"}";
        std::ofstream(root_ / "Scenes" / "Next.json") << "{\"objects\": [" << list << "]}";
    }
    LoadingScreen* screen() {
        SceneObject* o = make("Loading");
        auto* s = o->addComponent<LoadingScreen>();
        s->LoadingSlider = make("Bar", o)->addComponent<UiImage>();
        s->LoadingText = make("Percent", o)->addComponent<Text>();
        return s;
    }

    std::filesystem::path root_;
};

TEST_F(Loading, TheGameSceneComesInOnceTheBarHasRunItsTimeAndTheLoadIsReady) {
    struct Case {
        int objects;      // frames the load takes to be ready
        double earliest;  // game time the game scene may come in
        double latest;
    };
    // Ready after 1 s: the bar's 5 s decide. Ready after 7 s: the load decides.
    for (Case c : {Case{60, 5.0, 5.05}, Case{420, 7.0, 7.07}}) {
        SCOPED_TRACE(c.objects);
        Engine::reset();
        prepare();
        writeGameScene(c.objects);
        Log::Capture log;
        LoadingScreen* s = screen();
        s->LoadingTime = 5;
        Text* text = s->LoadingText.get();
        std::string lastShown;
        double cameIn = -1;
        for (int frame = 0; frame < 600 && cameIn < 0; ++frame) {
            step();
            if (world().activeScene().name() == "Next")
                cameIn = Time::timeExact();
            else
                lastShown = text->text();
        }
        EXPECT_GE(cameIn, c.earliest);
        EXPECT_LE(cameIn, c.latest);
        EXPECT_EQ(lastShown, "100%") << "the bar is full when the game scene comes in";
        EXPECT_TRUE(log.contains("Pro :0"));
    }
}

TEST_F(Loading, ThePercentageIsTheBarsFillRoundedHalvesToEven) {
    writeGameScene(600);
    LoadingScreen* s = screen();
    s->LoadingTime = 5;
    struct Case {
        int frames;
        const char* shown;
        bool loaded;
    };
    // 0.1 s, 2.5 s and past the end, counted from the start.
    int stepped = 0;
    for (Case c : {Case{6, "2%", false}, Case{150, "50%", false}, Case{330, "100%", true}}) {
        SCOPED_TRACE(c.frames);
        step(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(s->LoadingText->text(), c.shown);
        EXPECT_EQ(s->loaded, c.loaded);
        EXPECT_LE(s->LoadingSlider->fillAmount(), 1.0f);
    }
}

}  // namespace
