#include "support/InputFixture.h"
#include "support/SdlEventBuilders.h"

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/SdlEvents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Pointer.h"
#include "platform/reflect/TypeBuilder.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace platform;
using namespace testing_support;
using ::testing::HasSubstr;

namespace {

// Counts the clicks it hears.
class ClickCounter : public Component {
    ORBIT_COMPONENT(ClickCounter, Component)
public:
    void onPointerClick(const PointerEvent& e) override {
        ++clicks;
        at = e.position;
    }
    int clicks = 0;
    Vec2 at{0};
};
ORBIT_REGISTER(ClickCounter)

// Everything a frame's reader can see, as one line.
std::string Snapshot() {
    std::ostringstream out;
    out << "H=" << Input::getAxis("Horizontal") << " V=" << Input::getAxis("Vertical")
        << " mx=" << Input::getAxis("Mouse X") << " my=" << Input::getAxis("Mouse Y");
    for (Key k : {Key::C, Key::W, Key::Space})
        out << " " << keyName(k) << "=" << Input::getKeyDown(k) << Input::getKey(k) << Input::getKeyUp(k);
    out << " m0=" << Input::getMouseButtonDown(0) << Input::getMouseButton(0) << Input::getMouseButtonUp(0);
    out << " fire=" << Input::getButtonDown("Fire1") << Input::getButton("Fire1")
        << Input::getButtonUp("Fire1");
    out << " jump=" << Input::getButtonDown("Jump") << Input::getButton("Jump");
    out << " at=" << Input::mousePosition().x << "," << Input::mousePosition().y;
    for (const Pointer& p : Input::pointers())
        out << " p" << p.id << ":" << static_cast<int>(p.phase) << "/" << p.delta.x << "," << p.delta.y;
    return out.str();
}

class InputScriptTest : public testing_support::InputFixture {
protected:
    void play(const std::string& text, bool quitAtEnd = false) {
        std::string error;
        auto script = InputScript::parse(text, "script.txt", error);
        ASSERT_TRUE(script) << error;
        system_->play(std::move(*script), quitAtEnd);
    }
    std::vector<std::string> record(int frames, const std::function<void(int frame)>& beforeFrame = {}) {
        std::vector<std::string> lines;
        for (int f = 1; f <= frames; ++f) {
            if (beforeFrame) beforeFrame(f);
            step();
            lines.push_back("frame " + std::to_string(f) + ": " + Snapshot());
        }
        return lines;
    }
};

TEST_F(InputScriptTest, ScriptedInputAndRealDevicesGiveTheSameFrames) {
    // Frame n runs at game time n/60: an event at 0.05 s happens in frame 3.
    play(R"(# every device path once
0.05 key down W
0.05 axis Horizontal -1
0.10 key tap C
0.10 press 100 200
0.15 key up W
0.15 axis Horizontal 0
0.20 pointer down 300 400
0.25 pointer move 330 380
0.30 pointer up
0.30 key tap Space
0.35 axis Mouse X 1
0.40 axis Mouse X 0
)");
    const std::vector<std::string> scripted = record(26);
    system_.reset();
    system_ = std::make_unique<InputSystem>();

    // The same, as SDL would deliver it to the window's pump of each frame (SDL's y runs down).
    std::map<int, std::vector<SDL_Event>> sdl;
    sdl[3] = {KeyEvent(SDLK_w, true), StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768)};
    sdl[6] = {KeyEvent(SDLK_c, true), MouseMotionEvent(100, 1080),
              MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 1080)};
    sdl[7] = {KeyEvent(SDLK_c, false), MouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 1080)};
    sdl[9] = {KeyEvent(SDLK_w, false), StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 0)};
    sdl[12] = {MouseMotionEvent(300, 880), MouseButtonEvent(SDL_BUTTON_LEFT, true, 300, 880)};
    sdl[15] = {MouseMotionEvent(330, 900)};
    sdl[18] = {MouseButtonEvent(SDL_BUTTON_LEFT, false, 330, 900), KeyEvent(SDLK_SPACE, true)};
    sdl[19] = {KeyEvent(SDLK_SPACE, false)};
    sdl[21] = {StickEvent(SDL_CONTROLLER_AXIS_RIGHTX, 32767)};
    sdl[24] = {StickEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0)};
    const std::vector<std::string> real = record(26, [&](int frame) {
        for (const SDL_Event& e : sdl[frame])
            SdlEvents::dispatch(e);
    });

    EXPECT_EQ(scripted, real);

    // And the frames say what the script meant.
    EXPECT_THAT(scripted[2], HasSubstr("H=-1 V=1"));
    EXPECT_THAT(scripted[5], HasSubstr("C=110"));
    EXPECT_THAT(scripted[5], HasSubstr("m0=110"));
    EXPECT_THAT(scripted[5], HasSubstr("at=100,200 p0:0/0,0"));
    EXPECT_THAT(scripted[6], HasSubstr("C=001"));
    EXPECT_THAT(scripted[6], HasSubstr("m0=001"));
    EXPECT_THAT(scripted[8], HasSubstr("H=0 V=0"));
    EXPECT_THAT(scripted[14], HasSubstr("p0:1/30,-20"));
    EXPECT_THAT(scripted[20], HasSubstr("mx=1 "));
    EXPECT_THAT(scripted[25], HasSubstr("mx=0 "));
}

TEST_F(InputScriptTest, AKeyTapIsPressedAndHeldForExactlyOneFrame) {
    play("0.5 key tap C\n");
    int pressedFrames = 0, heldFrames = 0, releasedFrames = 0;
    uint64_t pressedIn = 0, releasedIn = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        if (Input::getKeyDown(Key::C)) ++pressedFrames, pressedIn = Time::frameCount();
        if (Input::getKey(Key::C)) ++heldFrames;
        if (Input::getKeyUp(Key::C)) ++releasedFrames, releasedIn = Time::frameCount();
    }
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_EQ(heldFrames, 1);
    EXPECT_EQ(releasedFrames, 1);
    EXPECT_EQ(pressedIn, 30u);  // the first frame whose game time reaches 0.5 s
    EXPECT_EQ(releasedIn, 31u);
}

TEST_F(InputScriptTest, BadLinesSayWhereAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.5 press 10 20\n0.6 jum\n", "script.txt:2: unknown verb 'jum'"},
        {"\n# comment\n\nsoon press 1 2\n", "script.txt:4: expected a time in seconds, got 'soon'"},
        {"-1 quit\n", "script.txt:1: expected a time in seconds, got '-1'"},
        {"1\n", "script.txt:1: no verb after the time"},
        {"1 press 10\n", "script.txt:1: needs a screen position X Y in pixels"},
        {"1 press 10 x\n", "script.txt:1: expected a number, got 'x'"},
        {"1 press 10 20 30\n", "script.txt:1: unexpected '30' at the end"},
        {"1 pointer sideways 1 2\n", "script.txt:1: 'pointer' needs down, move or up, not 'sideways'"},
        {"1 pointer up now\n", "script.txt:1: unexpected 'now' at the end"},
        {"1 key press C\n", "script.txt:1: 'key' needs down, up or tap, not 'press'"},
        {"1 key tap\n", "script.txt:1: 'key tap' needs a key name"},
        {"1 key down Q1\n", "script.txt:1: unknown key 'Q1'"},
        {"1 axis Sideways 1\n", "script.txt:1: unknown axis 'Sideways'"},
        {"1 axis Horizontal\n", "script.txt:1: 'axis' needs a name and a value"},
        {"1 axis Horizontal 2\n", "script.txt:1: axis values are -1..1, not 2"},
        {"1 joystick 0\n", "script.txt:1: 'joystick' needs X Y (or off)"},
        {"1 joystick 0 3\n", "script.txt:1: joystick X and Y are -1..1"},
        {"1 click\n", "script.txt:1: 'click' needs the path of an object"},
        {"1 quit now\n", "script.txt:1: unexpected 'now' at the end"},
        {"2 quit\n1 quit\n", "script.txt:2: time 1 is before the line above (2)"},
    };
    for (auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "script.txt", error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

TEST_F(InputScriptTest, ReadsNamesWithSpacesAndWholePaths) {
    std::string error;
    auto script =
        InputScript::parse("0 axis Mouse Y -0.25\n1 click Canvas/Play Button\n1 joystick 1 1\n", "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 3u);
    EXPECT_EQ(script->events()[0].axis, AnalogAxis::MouseY);
    EXPECT_EQ(script->events()[0].value, -0.25f);
    EXPECT_EQ(script->events()[1].path, "Canvas/Play Button");
    // A diagonal is shortened to length 1, as the joystick itself would.
    EXPECT_NEAR(glm::length(script->events()[2].position), 1.0f, 1e-6f);
    EXPECT_EQ(script->lastTime(), 1.0);
}

TEST_F(InputScriptTest, TheJoystickHoldsItsDirectionUntilChanged) {
    play("0.1 joystick 0 1\n0.2 joystick -0.5 0\n0.3 joystick off\n");
    step(5);
    EXPECT_EQ(Input::scriptedJoystick(), std::nullopt);
    step(1);
    EXPECT_EQ(Input::scriptedJoystick(), Vec2(0, 1));
    step(5);
    EXPECT_EQ(Input::scriptedJoystick(), Vec2(0, 1));
    step(1);
    EXPECT_EQ(Input::scriptedJoystick(), Vec2(-0.5f, 0));
    step(6);
    EXPECT_EQ(Input::scriptedJoystick(), std::nullopt);
}

TEST_F(InputScriptTest, AClickReachesTheActiveComponentsOfTheObjectAtThePath) {
    SceneObject* canvas = make("Canvas");
    SceneObject* button = make("Play", canvas);
    button->setPosition({120, 300, 0});
    auto* counter = button->addComponent<ClickCounter>();
    auto* disabled = button->addComponent<ClickCounter>();
    disabled->setEnabled(false);
    play("0.1 click Canvas/Play\n0.2 click Canvas/Play\n");
    step(12);
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(counter->at, Vec2(120, 300));
    EXPECT_EQ(disabled->clicks, 0);
}

TEST_F(InputScriptTest, AClickOnAMissingObjectStopsTheRunWithItsLine) {
    Log::Capture log;
    play("0 pointer move 1 1\n0.1 click Nowhere/Button\n");
    step(5);
    EXPECT_FALSE(FrameLoop::instance().quitRequested());
    step(1);
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
    EXPECT_TRUE(log.contains("script.txt:2: click: no object 'Nowhere/Button' in the running scene"));
}

TEST_F(InputScriptTest, TheEndOfTheScriptAsksTheRunToStopOnceTheLastTapIsReleased) {
    play("0.05 key down W\n0.1 key tap C\n", true);
    step(6);
    EXPECT_TRUE(Input::getKeyDown(Key::C));
    EXPECT_FALSE(FrameLoop::instance().quitRequested());
    step(1);
    EXPECT_TRUE(Input::getKeyUp(Key::C));
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
}

TEST_F(InputScriptTest, QuitAsksTheRunToStop) {
    play("0.2 quit\n");
    step(11);
    EXPECT_FALSE(FrameLoop::instance().quitRequested());
    step(1);
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
}

// Whole headless runs of the app with a script.
class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("orbit-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The exit code, and the frames the report counted.
    std::pair<int, int> run(const std::string& script, std::vector<std::string> extra = {}) {
        const std::string scriptPath = (dir_ / "script.txt").string();
        const std::string reportPath = (dir_ / "report.json").string();
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {"--headless", "--data-dir", (dir_ / "data").string(),
                                         "--script",   scriptPath,   "--report",
                                         reportPath};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = App().run(args);
        std::ifstream in(reportPath);
        if (!in) return {code, -1};
        nlohmann::json report = nlohmann::json::parse(in);
        return {code, report.value("frames", -1)};
    }

    std::filesystem::path dir_;
};

TEST_F(ScriptedRun, StopsAtTheEndOfTheScriptUnlessToldToRunLonger) {
    const std::string script = "0.25 key down C\n0.5 key down W\n";
    EXPECT_EQ(run(script), std::make_pair(0, 30));
    EXPECT_EQ(run(script, {"--seconds", "2"}), std::make_pair(0, 120));
    EXPECT_EQ(run(script, {"--seconds", "0.25"}), std::make_pair(0, 15));
}

TEST_F(ScriptedRun, ABadLineStopsTheRunBeforeItStarts) {
    EXPECT_EQ(run("0.25 key down C\n0.5 jum\n"), std::make_pair(1, 0));
}

}  // namespace
