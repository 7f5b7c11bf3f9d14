#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using ::testing::HasSubstr;

namespace {

// Runs the app the way the command line does; the game's own modules (scene loading and the
// like) take part too, so only what the window promises is checked.
class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        // One folder per process and test: runs of the same test side by side (two test runs on one
        // build) must not clear each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("orbit-window-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The report lists the process's last log lines: an earlier run's would read as this one's.
        Log::clearRecent();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        Engine::reset();
    }
    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir_ / "data").string(), "--report", report().string()});
        return App().run(args);
    }
    std::filesystem::path report() const { return dir_ / "report.json"; }
    nlohmann::json readReport() const {
        std::ifstream in(report());
        return nlohmann::json::parse(in);
    }
    std::filesystem::path dir_;
};

TEST_F(WindowRun, AHeadlessScreenshotIsWrittenAtItsTimeAtTheGivenSize) {
    const auto shot = dir_ / "shots" / "frame.png";
    ASSERT_EQ(run({"--headless", "--seconds", "0.5", "--screenshot", shot.string(), "--at", "0.24", "--size",
                   "200x120"}),
              0);
    Image png;
    std::string error;
    ASSERT_TRUE(Image::readPng(shot.string(), png, error)) << error;
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(png.height, 120);
    const nlohmann::json r = readReport();
    EXPECT_EQ(r["screenshot"]["written"], true);
    EXPECT_NEAR(r["screenshot"]["time"].get<double>(), 0.25, 1e-9) << "the first frame at or after --at";
    EXPECT_FALSE(Renderer::instance().running()) << "the run stops the renderer";
}

TEST_F(WindowRun, AHeadlessRunWithoutACaptureOpensNoGlButSizesTheScreen) {
    ASSERT_EQ(run({"--headless", "--seconds", "0.1", "--size", "300x500"}), 0);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);
    const nlohmann::json r = readReport();
    for (const auto& line : r["log"])
        EXPECT_THAT(line.get<std::string>(), ::testing::Not(HasSubstr("renderer:")));
}

TEST_F(WindowRun, RefusesOptionsItCannotHonour) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--headless", "--size", "big"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--seconds", "1", "--screenshot", "x.png", "--at", "2"}, "would never be taken"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.args), 1);
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(c.message));
    }
}

// The game as its own process: what it loaded (meshes, textures, sounds) and the GL and audio
// objects behind them must go in order, or the exit crashes after the run has done its work.
TEST_F(WindowRun, TheGameExitsCleanlyAfterRunsThatDrewAndPlayedTheShippedScene) {
    const std::string shot = (dir_ / "shot.png").string();
    const struct {
        const char* what;
        std::string args;
    } cases[] = {
        {"a headless capture", "--headless --seconds 0.5 --screenshot '" + shot + "' --at 0.4"},
        // The off-screen video driver and the dummy audio device stand in for a window and speakers.
        {"a windowed run", "--seconds 0.3"},
    };
    for (const auto& c : cases) {
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" ORBIT_BINARY_DIR
                                    "/orbitcafe' --data-dir '" +
                                    (dir_ / "data").string() + "' " + c.args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
