/*
 * Checks timed input scripts at two levels. The lower tests parse a text, hand the result to the
 * input system and step frames one at a time, then read what game code would see through Input;
 * one of them compares a script with the same input sent as SDL events. The upper tests run App
 * headless on a script file and compare exit code, frame count and printed text. Game time
 * advances 1/60 s a frame, so the expected frame numbers are the script times multiplied by 60,
 * and changing a time means changing the step counts beside it.
 */
#include "support/InputFixture.h"
#include "support/SdlEventBuilders.h"

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/SdlEvents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Pointer.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    // Where the latest click landed, in screen pixels counted from the bottom left.
    Vec2 at{0};
};
// Scripts in these tests name the type as text, as in "goto @ClickCounter 3", and one test expects
// the parsed event to point at this class's staticType().
ORBIT_REGISTER(ClickCounter)

// Everything a frame's reader can see, as one line.
std::string Snapshot() {
    // Two runs are compared as plain text, so a value that is left out here can differ without a
    // test noticing. Each group of three digits is down, held, up: "C=110" is the frame in which C
    // goes down, "C=001" the one in which it is let go.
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
    // The phase is written as its enum number, 0 for a pointer that has just begun and 1 for one
    // that moved, followed by the movement of this frame.
    for (const Pointer& p : Input::pointers())
        out << " p" << p.id << ":" << static_cast<int>(p.phase) << "/" << p.delta.x << "," << p.delta.y;
    return out.str();
}

class InputScriptTest : public testing_support::InputFixture {
protected:
    // Parses the text under the name script.txt, which is why expected messages begin with
    // "script.txt:" and a line number. The ASSERT leaves only this helper when the text is bad, so
    // the script is not dereferenced, but the calling test goes on.
    void play(const std::string& text, bool quitAtEnd = false) {
        std::string error;
        auto script = InputScript::parse(text, "script.txt", error);
        ASSERT_TRUE(script) << error;
        system_->play(std::move(*script), quitAtEnd);
    }
    // Runs the frames one by one and keeps a line for each. The callback gets the frame number
    // counted from 1 and runs before the step, so events it sends are there for that frame to
    // read. Frame n ends up at index n - 1 of the result.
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
    // The last event is at 0.40 s, frame 24, so 26 frames also show two quiet ones after it.
    const std::vector<std::string> scripted = record(26);
    // The first system is destroyed before the second is built; assigning the new one directly
    // would have both alive for a moment. The fresh system also keeps held keys and pointers of
    // the scripted run out of the second recording.
    system_.reset();
    system_ = std::make_unique<InputSystem>();

    // The same, as SDL would deliver it to the window's pump of each frame (SDL's y runs down).
    std::map<int, std::vector<SDL_Event>> sdl;
    // The stick's far left end is -32768 and has to read as exactly -1, like the script's "axis
    // Horizontal -1", because the lines are compared as text.
    sdl[3] = {KeyEvent(SDLK_w, true), StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768)};
    // The script counts y from the bottom of a screen 1280 high, so its y of 200 is 1280 - 200 =
    // 1080 here. A press is a move to the place followed by the left button going down.
    sdl[6] = {KeyEvent(SDLK_c, true), MouseMotionEvent(100, 1080),
              MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 1080)};
    // The script has no line for this frame: a tap and a press at 0.10 s let go by themselves one
    // frame after frame 6.
    sdl[7] = {KeyEvent(SDLK_c, false), MouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 1080)};
    sdl[9] = {KeyEvent(SDLK_w, false), StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 0)};
    sdl[12] = {MouseMotionEvent(300, 880), MouseButtonEvent(SDL_BUTTON_LEFT, true, 300, 880)};
    sdl[15] = {MouseMotionEvent(330, 900)};
    sdl[18] = {MouseButtonEvent(SDL_BUTTON_LEFT, false, 330, 900), KeyEvent(SDLK_SPACE, true)};
    sdl[19] = {KeyEvent(SDLK_SPACE, false)};
    sdl[21] = {StickEvent(SDL_CONTROLLER_AXIS_RIGHTX, 32767)};
    sdl[24] = {StickEvent(SDL_CONTROLLER_AXIS_RIGHTX, 0)};
    // Indexing the map with a frame that has no entry adds an empty list, so the quiet frames send
    // nothing.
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
    // The pointer went from 300,400 to 330,380 in frame 15: phase 1 with a delta of 30,-20.
    EXPECT_THAT(scripted[14], HasSubstr("p0:1/30,-20"));
    // The space after the digit is part of the match, so a value such as 1.5 or 10 would not pass.
    EXPECT_THAT(scripted[20], HasSubstr("mx=1 "));
    EXPECT_THAT(scripted[25], HasSubstr("mx=0 "));
}

TEST_F(InputScriptTest, AKeyTapIsPressedAndHeldForExactlyOneFrame) {
    play("0.5 key tap C\n");
    int pressedFrames = 0, heldFrames = 0, releasedFrames = 0;
    uint64_t pressedIn = 0, releasedIn = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        // The comma joins both updates into the one statement the if guards. The counts show how
        // many frames saw the edge and the saved numbers which frame saw it last.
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
        {"-1 quit\n", "script.txt:1: time '-1' is outside 0..86400 seconds"},
        {"86400.5 quit\n", "script.txt:1: time '86400.5' is outside 0..86400 seconds"},
        {"1e30 quit\n", "script.txt:1: time '1e30' is outside 0..86400 seconds"},
        {"inf quit\n", "script.txt:1: expected a time in seconds, got 'inf'"},
        {"nan quit\n", "script.txt:1: expected a time in seconds, got 'nan'"},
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
        {"1 axis Horizontal 2\n", "script.txt:1: axis values are -1..1, not '2'"},
        {"1 joystick 0\n", "script.txt:1: 'joystick' needs X Y (or off)"},
        {"1 joystick 0 3\n", "script.txt:1: joystick X and Y are -1..1"},
        {"1 click\n", "script.txt:1: 'click' needs the path of an object"},
        {"1 goto\n", "script.txt:1: 'goto' needs a target: a path, a name or @Type"},
        {"1 goto Counter 0\n", "script.txt:1: the goto radius is above 0, not '0'"},
        {"1 goto Counter -2\n", "script.txt:1: the goto radius is above 0, not '-2'"},
        {"1 goto @NoSuchType\n", "script.txt:1: 'goto': unknown component type 'NoSuchType'"},
        {"1 goto @\n", "script.txt:1: 'goto': unknown component type ''"},
        {"1 quit now\n", "script.txt:1: unexpected 'now' at the end"},
        {"2 quit\n1 quit\n", "script.txt:2: time 1 is before the line above (2)"},
    };
    for (auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "script.txt", error)) << text;
        EXPECT_THAT(error, HasSubstr(message)) << text;
    }
}

TEST_F(InputScriptTest, ALongLineIsCutShortInItsError) {
    const std::string huge(1'000'000, 'x');
    // The huge word stands in turn as verb, as time and as key name, since each is quoted by a
    // different message. The error must keep the start of the word and its full size in bytes, and
    // still stay under 200 characters.
    for (const std::string& text : {"1 " + huge + "\n", huge + " quit\n", "1 key down " + huge + "\n"}) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, "script.txt", error));
        EXPECT_THAT(error, HasSubstr("script.txt:1: "));
        EXPECT_THAT(error, HasSubstr("xxx...' (1000000 bytes)"));
        EXPECT_LT(error.size(), 200u);
    }
}

TEST_F(InputScriptTest, ReadsNamesWithSpacesAndWholePaths) {
    std::string error;
    // A byte order mark before the first line is not part of it.
    auto script = InputScript::parse(
        "\xEF\xBB\xBF"
        "0 axis Mouse Y -0.25\n1 click Canvas/Play Button\n1 joystick 1 1\n"
        "2 goto Hall/Big Crate 1.5\n2 goto Big Crate\n2 goto @ClickCounter 3\n2 goto Shelf 2b\n",
        "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 7u);
    EXPECT_EQ(script->events()[0].axis, AnalogAxis::MouseY);
    EXPECT_EQ(script->events()[0].value, -0.25f);
    EXPECT_EQ(script->events()[1].path, "Canvas/Play Button");
    // A diagonal is shortened to length 1, as the joystick itself would.
    EXPECT_NEAR(glm::length(script->events()[2].position), 1.0f, 1e-6f);
    struct Goto {
        std::string target;
        ScriptEvent::Target kind;
        float radius;
    };
    // The target's form decides its kind: a slash makes it a path, a leading @ a component type,
    // and anything else a name. A number as the last word is the radius, and without one the
    // radius is 0.5.
    const Goto gotos[] = {
        {"Hall/Big Crate", ScriptEvent::Target::Path, 1.5f},
        {"Big Crate", ScriptEvent::Target::Name, 0.5f},
        {"@ClickCounter", ScriptEvent::Target::Type, 3},
        {"Shelf 2b", ScriptEvent::Target::Name, 0.5f},  // a last word that is no number is part of the name
    };
    for (size_t i = 0; i < std::size(gotos); ++i) {
        // The four goto lines follow the axis, click and joystick events, so they start at index
        // 3.
        const ScriptEvent& e = script->events()[3 + i];
        EXPECT_EQ(e.verb, ScriptEvent::Verb::Goto);
        EXPECT_EQ(e.path, gotos[i].target);
        EXPECT_EQ(e.target, gotos[i].kind) << gotos[i].target;
        EXPECT_EQ(e.radius, gotos[i].radius) << gotos[i].target;
    }
    EXPECT_EQ(script->events()[5].type, &ClickCounter::staticType());
    EXPECT_EQ(script->lastTime(), 2.0);
}

TEST_F(InputScriptTest, TheJoystickHoldsItsDirectionUntilChanged) {
    play("0.1 joystick 0 1\n0.2 joystick -0.5 0\n0.3 joystick off\n");
    // The changes fall in frames 6, 12 and 18, and the step counts stop just before or on them.
    // After "off" there is no value at all, which differs from a joystick held at 0,0.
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
    // A second counter on the same object, switched off, shows that a click goes to the enabled
    // components only.
    auto* disabled = button->addComponent<ClickCounter>();
    disabled->setEnabled(false);
    play("0.1 click Canvas/Play\n0.2 click Canvas/Play\n");
    step(12);
    EXPECT_EQ(counter->clicks, 2);
    // The reported position is the object's own x and y; this test puts no camera in the scene.
    EXPECT_EQ(counter->at, Vec2(120, 300));
    EXPECT_EQ(disabled->clicks, 0);
}

TEST_F(InputScriptTest, APressAtAnObjectsPathLandsWhereTheMainCameraSeesIt) {
    auto* camera = make("Eye")->addComponent<Camera>();
    camera->isMain = true;
    SceneObject* target = make("Target");
    target->setPosition({2, 1, 10});
    make("Behind")->setPosition({0, 0, -5});
    play("0.1 pointer down Target\n0.3 pointer up\n");
    // The pointer goes down in frame 6, so frame 7 shows that it stays down without another event.
    // The 12 steps further on reach frame 19, one past the release at 0.3 s.
    step(7);
    const Vec3 drawn = camera->worldToScreenPoint(target->position());
    EXPECT_EQ(Input::mousePosition(), Vec2(drawn.x, drawn.y));
    EXPECT_TRUE(Input::getMouseButton(0)) << "held until the pointer goes up";
    step(12);
    EXPECT_FALSE(Input::getMouseButton(0));

    Log::Capture log;
    // Script times are game time, not time since play() was called: 0.5 s is frame 30, and the 15
    // steps from frame 19 end at frame 34, past it.
    play("0.5 press Behind\n");
    step(15);
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
    EXPECT_TRUE(log.contains("script.txt:1: 'Behind' is behind the main camera"));
}

TEST_F(InputScriptTest, AClickOnAMissingObjectStopsTheRunWithItsLine) {
    Log::Capture log;
    // The path is looked up when the event runs, not when the text is parsed, so play() succeeds
    // and the run is asked to stop only in frame 6, with the number of the script line in the log.
    play("0 pointer move 1 1\n0.1 click Nowhere/Button\n");
    step(5);
    EXPECT_FALSE(FrameLoop::instance().quitRequested());
    step(1);
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
    EXPECT_TRUE(log.contains("script.txt:2: click: no object 'Nowhere/Button' in the running scene"));
}

TEST_F(InputScriptTest, TheEndOfTheScriptAsksTheRunToStopOnceTheLastTapIsReleased) {
    // W is never let go and does not hold up the end. The tap of C does: it goes down in frame 6,
    // and the request to stop comes with its release in frame 7.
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
        // The test's own name is part of the folder name, so tests of this class do not share
        // files within one run of the program.
        dir_ = std::filesystem::temp_directory_path() /
               ("orbit-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    struct Outcome {
        int code = -1;
        int frames = -1;      // as the report counted them; -1 without a report
        std::string printed;  // on stderr, and to the log
    };
    // A run with the script (written to script.txt unless `scriptPath` names something else) and a
    // report in the test's folder, unless `extra` says otherwise.
    Outcome runWith(const std::string& script, std::vector<std::string> extra = {},
                    std::string scriptPath = {}) {
        if (scriptPath.empty()) {
            scriptPath = (dir_ / "script.txt").string();
            // Binary mode writes the bytes as given, including a byte order mark. The temporary
            // stream is closed at the end of this statement, so the file is complete before the
            // app opens it.
            std::ofstream(scriptPath, std::ios::binary) << script;
        }
        const std::string reportPath = (dir_ / "report.json").string();
        // A test may call this several times in the same folder. Without the removal, a run that
        // writes no report would pass off the frame count of the run before it as its own.
        std::filesystem::remove(reportPath);
        std::vector<std::string> args = {"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                         scriptPath};
        // An `extra` with its own --report replaces the default one. Nothing is then written to
        // reportPath, and frames stays at -1.
        if (std::find(extra.begin(), extra.end(), "--report") == extra.end())
            args.insert(args.end(), {"--report", reportPath});
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome out;
        Log::Capture log;
        ::testing::internal::CaptureStderr();
        out.code = App().run(args);
        out.printed = ::testing::internal::GetCapturedStderr();
        // Messages may go to stderr or to the log, so both are joined and a test need not know
        // which one was used.
        for (const Log::Line& line : log.lines())
            out.printed += line.text + "\n";
        std::ifstream in(reportPath);
        if (in) out.frames = nlohmann::json::parse(in).value("frames", -1);
        return out;
    }
    // The exit code, and the frames the report counted.
    std::pair<int, int> run(const std::string& script, std::vector<std::string> extra = {}) {
        const Outcome out = runWith(script, std::move(extra));
        return {out.code, out.frames};
    }

    std::filesystem::path dir_;
};

TEST_F(ScriptedRun, StopsAtTheEndOfTheScriptUnlessToldToRunLonger) {
    const std::string script = "0.25 key down C\n0.5 key down W\n";
    // The last event at 0.5 s is frame 30. --seconds wins in both directions: 2 s gives 120 frames
    // although the script has ended, and 0.25 s gives 15 although an event is still to come.
    EXPECT_EQ(run(script), std::make_pair(0, 30));
    EXPECT_EQ(run(script, {"--seconds", "2"}), std::make_pair(0, 120));
    EXPECT_EQ(run(script, {"--seconds", "0.25"}), std::make_pair(0, 15));
}

TEST_F(ScriptedRun, ABadLineStopsTheRunBeforeItStarts) {
    // The script is read as a whole before the first frame, so the good first line does not run
    // either. The report is still written, with 0 frames.
    EXPECT_EQ(run("0.25 key down C\n0.5 jum\n"), std::make_pair(1, 0));
}

TEST_F(ScriptedRun, BadScriptsAndCommandLinesSayWhyWithTheRightExitCode) {
    const std::string folder = (dir_ / "a folder").string();
    std::filesystem::create_directories(folder);
    // Reading a pipe would wait for a writer for ever.
    const std::string pipe = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string shot = (dir_ / "shot.png").string();
    struct Case {
        const char* what;
        int code;
        int frames;  // -1: no report
        std::string message;
        std::string script;
        std::vector<std::string> extra = {};
        std::string scriptPath = {};  // instead of the script
    };
    const std::string before = "script.txt:1: the script quits at 0.25 s, before the --screenshot at 1 s";
    const std::string seconds = "--seconds needs a number of seconds above 0 and up to 86400, not ";
    // clang-format off
    const Case cases[] = {
        {"a folder as the script", 1, 0, folder + ": is a folder, not a script", "", {}, folder},
        {"a pipe as the script", 1, 0, pipe + ": is not a regular file", "", {}, pipe},
        {"a missing script", 1, 0, "none.txt: cannot read the script", "", {}, (dir_ / "none.txt").string()},
        {"an event at 1e30", 1, 0, "script.txt:2: time '1e30' is outside 0..86400 seconds",
         "0.25 key down C\n1e30 quit\n"},
        {"a goto to nothing", 1, 6, "script.txt:1: goto: no active object named 'Nowhere' to walk to",
         "0.1 goto Nowhere\n", {"--scene", "Game"}},
        {"a byte order mark", 0, 15, "", "\xEF\xBB\xBF" "0.25 key down C\n"},
        {"a capture after the last event", 0, 60, "Screen capture written: " + shot,
         "0.25 key down C\n", {"--screenshot", shot, "--at", "1"}},
        {"a quit before the capture", 1, 0, before + ": it would never be taken",
         "0.25 quit\n", {"--screenshot", shot, "--at", "1"}},
        {"a report into a missing folder", 1, -1, "cannot write the report to",
         "0.25 key down C\n", {"--report", (dir_ / "missing" / "report.json").string()}},
        {"--seconds -1", 2, -1, seconds + "\"-1\"", "0.25 key down C\n", {"--seconds", "-1"}},
        {"--seconds past a day", 2, -1, seconds + "\"1e30\"", "0.25 key down C\n", {"--seconds", "1e30"}},
        {"--at before 0", 2, -1, "--at needs a number of seconds from 0 to 86400",
         "0.25 key down C\n", {"--screenshot", shot, "--at", "-1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = runWith(c.script, c.extra, c.scriptPath);
        EXPECT_EQ(out.code, c.code) << out.printed;
        EXPECT_EQ(out.frames, c.frames) << out.printed;
        EXPECT_THAT(out.printed, HasSubstr(c.message));
    }
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the capture after the last event was taken";
}

}  // namespace
