#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace platform;
using ::testing::HasSubstr;

namespace {

// Runs the app the way the command line does; the game's own modules (scene loading and the
// like) take part too, so only what the window promises is checked.
class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        // One folder per test: ctest runs the tests of this suite side by side.
        dir_ = std::filesystem::path(ORBIT_BINARY_DIR) / "test-output" / "window-run" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { Engine::reset(); }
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

}  // namespace
